#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR with the prefix /usr, as a
# package would, and checks the installed tree: every file in place, the
# desktop entry and the AppStream metadata valid, each icon at its size, both
# manual pages rendering without a warning, the converter finding its metafile
# helper from bin/, and the installed editor starting on a private X server,
# keeping its preview file in the user's cache folder and ending cleanly.
#   install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
for tool in desktop-file-validate appstreamcli man file xdotool Xvfb; do
    command -v "$tool" >/dev/null || { echo "install: $tool is missing"; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
DESTDIR=$root cmake --install "$build" --prefix /usr >"$work/install.log" ||
    { cat "$work/install.log"; exit 1; }
usr=$root/usr
fail=0
problem() { echo "install: $*"; fail=1; }

expected=(
    bin/kilnedit bin/kilnconv bin/kilntheme libexec/pixelkiln/kilnwmf
    share/pixelkiln/help/help.html share/pixelkiln/help/support.html
    share/applications/pixelkiln.desktop
    share/metainfo/org.pixelkiln.pixelkiln.metainfo.xml
    share/man/man1/kilnedit.1.gz share/man/man1/kilnconv.1.gz share/man/man1/kilntheme.1.gz
    share/doc/pixelkiln/copyright share/doc/pixelkiln/changelog.Debian.gz
    share/lintian/overrides/pixelkiln
)
sizes=(16 24 32 48 64 128 256)
for n in "${sizes[@]}"; do expected+=("share/icons/hicolor/${n}x${n}/apps/pixelkiln.png"); done
for f in "${expected[@]}"; do [ -f "$usr/$f" ] || problem "missing $f"; done
for f in bin/kilnedit bin/kilnconv bin/kilntheme libexec/pixelkiln/kilnwmf; do
    [ -x "$usr/$f" ] || problem "$f is not executable"
done
# Nothing else: a stray file (a test program, a static library) would ship too.
unexpected=$(cd "$usr" && find . -type f | sed 's|^\./||' | sort |
    comm -23 - <(printf '%s\n' "${expected[@]}" | sort))
[ -z "$unexpected" ] || problem "files not expected in the installed tree: $unexpected"
[ -z "$(find "$root" -mindepth 1 -maxdepth 1 ! -name usr)" ] || problem "files outside /usr"

desktop-file-validate "$usr/share/applications/pixelkiln.desktop" ||
    problem "the desktop entry does not validate"
grep -qx 'Exec=kilnedit /open %f' "$usr/share/applications/pixelkiln.desktop" ||
    problem "the desktop entry does not run kilnedit /open %f"
appstreamcli validate --no-net --pedantic "$usr/share/metainfo/org.pixelkiln.pixelkiln.metainfo.xml" \
    >"$work/appstream.log" 2>&1 || { cat "$work/appstream.log"; problem "the AppStream metadata does not validate"; }

for n in "${sizes[@]}"; do
    png=$usr/share/icons/hicolor/${n}x${n}/apps/pixelkiln.png
    [ -f "$png" ] || continue
    case $(file -b "$png") in
    "PNG image data, $n x $n, "*) ;;
    *) problem "$png is $(file -b "$png"), not $n x $n" ;;
    esac
done

for page in kilnedit kilnconv kilntheme; do
    gz=$usr/share/man/man1/$page.1.gz
    [ -f "$gz" ] || continue
    # --warnings passes groff's warnings on; any line on standard error fails.
    if ! LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$gz" >"$work/$page.txt" 2>"$work/$page.err" ||
        [ -s "$work/$page.err" ]; then
        cat "$work/$page.err"
        problem "the manual page $page.1 does not render cleanly"
    fi
    grep -q "EXIT STATUS" "$work/$page.txt" || problem "$page.1 has no EXIT STATUS"
    # Every option that --help lists is in the manual page.
    for option in $("$usr/bin/$page" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
        grep -q -- "$option" "$work/$page.txt" || problem "$page.1 does not describe $option"
    done
done

# The installed converter runs without the build tree and finds its metafile
# helper in libexec/pixelkiln.
env -u PIXELKILN_KILNWMF "$usr/bin/kilnconv" "$source/tests/data/valid/ellipse.wmf" "$work/e.ico" ||
    problem "the installed kilnconv cannot convert a metafile"
[ "$("$usr/bin/kilnedit" --version)" = "kilnedit (Pixelkiln) 3.0" ] ||
    problem "the installed kilnedit --version"

# The installed editor on a private X server, as a user whose home is new,
# started as the application menu starts it: the entry's Exec line with no
# file for %f.
read -r -a command < <(sed -n 's/^Exec=//p' "$usr/share/applications/pixelkiln.desktop" |
    sed -e 's/ *%f//' -e "s|^kilnedit|$usr/bin/kilnedit|")
home=$work/home
mkdir -p "$home"
HOME=$home XDG_CACHE_HOME=$home/.cache XDG_CONFIG_HOME=$home/.config \
    XDG_DATA_HOME=$home/.local/share PIXELKILN_KILNWMF= \
    "$here/../support/with_xvfb.sh" --require xdotool --require xdpyinfo \
    bash "$here/installed_editor.sh" "$home/.cache/pixelkiln" "${command[@]}" ||
    problem "the installed kilnedit did not run as expected"
[ ! -e "$usr/bin/temp.ico" ] || problem "the installed kilnedit wrote temp.ico beside itself"

[ $fail -eq 0 ] && echo "install: the installed tree is complete and works"
exit $fail
