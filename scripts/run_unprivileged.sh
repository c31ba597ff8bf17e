#!/usr/bin/env bash
# Runs a command of the test suite as an ordinary user, so that folder and file
# permissions hold as they do on a user's desktop (root passes through them).
#
#   scripts/run_unprivileged.sh BUILD_DIR COMMAND [ARGUMENT...]
#
# Run as root, it makes the system user "kilntest" (once) and runs the command
# as that user with a fresh home folder; run as anyone else, it runs the
# command as it is.
set -euo pipefail
cd "$(dirname "$(realpath "$0")")/.."
[ $# -ge 2 ] || { echo "usage: scripts/run_unprivileged.sh BUILD_DIR COMMAND [ARGUMENT...]"; exit 2; }
build=$(realpath "$1")
shift
if [ "$(id -u)" -ne 0 ]; then
    exec "$@"
fi

user=kilntest
if ! id -u "$user" >/dev/null 2>&1; then
    useradd --system --user-group --no-create-home --home-dir /nonexistent \
        --shell /usr/sbin/nologin "$user"
fi
if ! runuser -u "$user" -- test -x "$build/tests/kilncore_tests" -a -r "$PWD/tests/data"; then
    echo "run_unprivileged.sh: the user $user cannot reach $build and $PWD;"
    echo "every folder above them must be open to others (mode o+rx)."
    exit 1
fi

home=$(mktemp -d /tmp/kilntest-home.XXXXXX)
trap 'rm -rf "$home"' EXIT
install -d -o "$user" -g "$user" -m 700 "$home/runtime" "$home/tmp"
chown "$user:$user" "$home"
# ctest keeps its logs in the build folder.
install -d "$build/Testing/Temporary"
chown -R "$user:$user" "$build/Testing"

runuser -u "$user" -- env -i PATH="$PATH" HOME="$home" TMPDIR="$home/tmp" \
    XDG_RUNTIME_DIR="$home/runtime" LANG=C.UTF-8 "$@"
