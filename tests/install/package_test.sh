#!/usr/bin/env bash
# Builds the Debian package with cpack into a temporary folder and checks its
# fields and contents: the installed tree under /usr, compressed manual pages,
# stripped programs, and dependencies from dpkg-shlibdeps plus Qt's platform
# plugins.
#   package_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
for tool in cpack dpkg-deb dpkg-shlibdeps file; do
    command -v "$tool" >/dev/null || { echo "package: $tool is missing"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out") >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; exit 1; }
debs=("$work"/out/pixelkiln_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "package: no single pixelkiln_*.deb"; ls "$work/out"; exit 1; }
deb=${debs[0]}
fail=0
problem() { echo "package: $*"; fail=1; }

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = pixelkiln ] || problem "Package is $(field Package)"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ "$(field Version)" = "$version-1" ] || problem "Version is $(field Version), not $version-1"
[ "$(field Section)" = graphics ] || problem "Section is $(field Section)"
[ -n "$(field Maintainer)" ] || problem "no Maintainer"
depends=$(field Depends)
for d in libqt6widgets6 libqt6gui6 libqt6core6 libwmf-0.2-7 libc6 libseccomp2 qt6-qpa-plugins; do
    [[ ", $depends," == *", $d "* || ", $depends," == *", $d,"* ]] || problem "Depends lacks $d: $depends"
done
[[ $(basename "$deb") == "pixelkiln_$version-1_$(dpkg --print-architecture).deb" ]] ||
    problem "file name $(basename "$deb")"

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||' | grep -v '/$' | sort >"$work/files"
for f in usr/bin/kilnedit usr/bin/kilnconv usr/bin/kilntheme usr/libexec/pixelkiln/kilnwmf \
    usr/share/applications/pixelkiln.desktop usr/share/metainfo/org.pixelkiln.pixelkiln.metainfo.xml \
    usr/share/icons/hicolor/32x32/apps/pixelkiln.png usr/share/pixelkiln/help/help.html \
    usr/share/man/man1/kilnedit.1.gz usr/share/man/man1/kilnconv.1.gz usr/share/man/man1/kilntheme.1.gz \
    usr/share/doc/pixelkiln/copyright usr/share/doc/pixelkiln/changelog.Debian.gz; do
    grep -qx "$f" "$work/files" || problem "the package lacks /$f"
done
grep -v '^usr/' "$work/files" && problem "files outside /usr"

dpkg-deb -x "$deb" "$work/tree"
for f in usr/bin/kilnedit usr/bin/kilnconv usr/bin/kilntheme usr/libexec/pixelkiln/kilnwmf; do
    case $(file -b "$work/tree/$f") in
    *", stripped"*) ;;
    *) problem "/$f is not stripped" ;;
    esac
done
[ $fail -eq 0 ] && echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes, Depends: $depends"
exit $fail
