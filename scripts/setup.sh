#!/usr/bin/env bash
# Installs what is missing on a Debian 12 machine, builds, and then
#   run    starts the editor;
#   test   runs every test of the build, Xvfb tests included (minutes);
#   check  runs what CI adds: the fuzz targets' short runs, the whole suite
#          again under AddressSanitizer and UBSan, and the core and widget
#          suites as an unprivileged user.
set -euo pipefail
cd "$(dirname "$(realpath "$0")")/.."
mode=${1:-}
case "$mode" in run|test|check) ;; *) echo "usage: scripts/setup.sh run|test|check"; exit 2 ;; esac

packages=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-base-private-dev libgl-dev
          libgtest-dev libgmock-dev libbenchmark-dev
          xvfb xauth xdotool xclip x11-utils dbus-daemon
          libjpeg62-turbo-dev libgif-dev libwmf-dev fonts-urw-base35 zlib1g-dev libseccomp-dev
          shared-mime-info hicolor-icon-theme adwaita-icon-theme libqt6svg6 icoutils
          xdg-utils libfile-mimeinfo-perl desktop-file-utils file libxcursor-dev libxfixes-dev
          appstream man-db groff-base dpkg-dev valgrind python3-pil imagemagick
          wine64 gcc-mingw-w64-x86-64-win32)
# The fuzz targets need clang's libFuzzer.
[ "$mode" = check ] && packages+=(clang-14 libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -eq 0 ]; then
        export DEBIAN_FRONTEND=noninteractive
        apt-get update
        apt-get install -y --no-install-recommends "${missing[@]}"
    else
        echo "Missing packages. Install them with:"
        echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}"
        exit 1
    fi
fi

jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"

case "$mode" in
run)
    exec build/src/kilnedit "${@:2}"
    ;;
test)
    exec ctest --test-dir build --output-on-failure -j"$jobs"
    ;;
esac

# check ----------------------------------------------------------------------

# The fuzzers get a clang build of their own; each target runs a minute
# (KILN_FUZZ_SECONDS), from a corpus that holds the costly inputs found so far.
CXX=clang++-14 CC=clang-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPIXELKILN_FUZZ=ON -DPIXELKILN_BENCHMARKS=OFF
cmake --build build-fuzz --target fuzzers -j"$jobs"
ctest --test-dir build-fuzz --output-on-failure -L fuzz -j"$jobs"

# The whole suite again with AddressSanitizer and UBSan, in a build of its own:
# any finding ends the test that hit it. The suppressions name the one known
# leak, which is in a system library. -O1 with line tables only compiles in
# half the time of -O2 -g, and a report still names the file and line.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    -DPIXELKILN_SANITIZE=ON -DPIXELKILN_BENCHMARKS=OFF
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
LSAN_OPTIONS=suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0 \
    ctest --test-dir build-asan --output-on-failure -j"$jobs"

# The core and widget suites as a user without privileges, who meets the
# folder and file permissions that root passes through.
scripts/run_unprivileged.sh build ctest --test-dir build --output-on-failure -j"$jobs" -L 'core|ui'
