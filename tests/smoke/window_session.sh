# The session of a window test, sourced by its script after it sets `name`:
# a temporary home for the preview file and the settings, removed at the end
# with the editor (`pid`) stopped; `fail`, which says why and shows the
# editor's log; `focus` on the window `wid`; and `shot [COPY]`, which waits
# for the window's drawing to settle (two equal shots in a row) in
# $tmp/shot.png, copied to COPY when given; `open_editor FILE` (below).
tmp=$(mktemp -d)
export HOME=$tmp XDG_CONFIG_HOME=$tmp/config XDG_CACHE_HOME=$tmp/cache
unset QT_SCALE_FACTOR XDG_CURRENT_DESKTOP
pid=
trap '[ -z "$pid" ] || kill $pid 2>/dev/null || true; rm -rf "$tmp"' EXIT

fail() {
    echo "$name: $*"
    [ ! -f "$tmp/log" ] || cat "$tmp/log"
    exit 1
}
focus() { xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"; }
shot() {
    local last= now
    for _ in $(seq 1 40); do
        sleep 0.1
        import -window "$wid" "$tmp/shot.png" 2>/dev/null || continue
        now=$(md5sum <"$tmp/shot.png")
        if [ "$now" = "$last" ]; then
            [ -z "${1:-}" ] || cp "$tmp/shot.png" "$1"
            return 0
        fi
        last=$now
    done
    fail "the window never settled"
}
# Starts the editor `bin` on FILE, its output in $tmp/log, and waits for its
# window: `pid` and `wid`.
open_editor() {
    "$bin" "$1" >"$tmp/log" 2>&1 &
    pid=$!
    for _ in $(seq 1 200); do
        wid=$(xdotool search --onlyvisible --pid "$pid" --name '^Pixelkiln 3\.0 \[' 2>/dev/null | head -n 1 || true)
        [ -n "$wid" ] && return 0
        kill -0 "$pid" 2>/dev/null || fail "kilnedit died"
        sleep 0.05
    done
    fail "no window"
}
