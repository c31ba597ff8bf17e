#!/usr/bin/env bash
# Starts the real editor on a private X server, waits for its window, and ends
# it through File > Exit. With an unchanged image no question may be asked, so
# the program must end by itself.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
exec "$here/../support/with_xvfb.sh" --require xdotool bash "$here/smoke_inner.sh" "$(realpath "$1")"
