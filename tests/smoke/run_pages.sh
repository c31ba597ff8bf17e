#!/usr/bin/env bash
# The real editor's pages on a private X server: an icon of three sizes made
# by ImageMagick is opened, a 24 page added, the 16 and the 32 drawn on, and
# the saved file read back with Pillow (tests/smoke/pages_check.py).
#   run_pages.sh KILNEDIT KILNCONV
set -euo pipefail
here=$(dirname "$(realpath "$0")")
exec "$here/../support/with_xvfb.sh" --require xdotool --require import --require convert \
    --screen 1280x1024x24 bash "$here/pages_inner.sh" "$(realpath "$1")" "$(realpath "$2")"
