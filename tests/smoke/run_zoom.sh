#!/usr/bin/env bash
# The real editor's zoomed view on a private X server: screenshots at several
# zooms and window sizes, each compared with the view worked out from the
# image alone (whole cells, grid lines on multiples of the cell's pitch).
set -euo pipefail
here=$(dirname "$(realpath "$0")")
exec "$here/../support/with_xvfb.sh" --require xdotool --require import --screen 1600x1200x24 \
    bash "$here/zoom_inner.sh" "$(realpath "$1")"
