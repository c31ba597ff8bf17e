#!/usr/bin/env bash
# Starts the real editor on private X servers of several sizes and depths and
# checks what the start-up screen checks do:
#   639x480 and 640x479   the resolution error, exit status 1, no main window
#   640x480 at 8 bits     the colour-mode error, also on standard error
#   640x480 at 16 bits    the question; No ends (status 0), Yes opens the window
#   640x480 at 24 bits    the window, no question
set -euo pipefail
here=$(dirname "$(realpath "$0")")
bin=$(realpath "$1")
run() { # SCREEN EXPECTATION
    echo "== $1: $2"
    "$here/../support/with_xvfb.sh" --require xdotool --screen "$1" \
        bash "$here/environment_inner.sh" "$bin" "$2"
}
run 639x480x24 size-error
run 640x479x24 size-error
run 640x480x8 mode-error
run 640x480x16 question-no
run 640x480x16 question-yes
run 640x480x24 window
echo "environment checks: all passed"
