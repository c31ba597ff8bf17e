#!/usr/bin/env bash
# The real editor's keys on a private X server, once as a plain X session and
# once with KDE's desktop settings, whose standard keys differ; also the
# window's icon as the task switcher reads it.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
bin=$(realpath "$1")
for desktop in "" KDE; do
    XDG_CURRENT_DESKTOP=$desktop "$here/../support/with_xvfb.sh" --require xdotool --require xprop \
        bash "$here/keys_inner.sh" "$bin"
done
