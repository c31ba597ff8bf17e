#!/usr/bin/env bash
# The scale chosen in View > Scale reaches the next start of the real editor on
# a private X server; --scale overrides it for one run, and multiplies with
# QT_SCALE_FACTOR, which the programs the editor starts see unchanged.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
exec "$here/../support/with_xvfb.sh" --require xdotool --require xwininfo --screen 1920x1080x24 \
    bash "$here/scale_inner.sh" "$(realpath "$1")"
