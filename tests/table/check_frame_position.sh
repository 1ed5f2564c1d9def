#!/usr/bin/env bash
# Under a real window manager (openbox), the table's frame, title bar included, lies at the
# design's position (44, 62) on the screen: the window asks for its frame's position, not
# its client area's. Run on a display of its own (xvfb-run); needs openbox, xdotool and
# xwininfo.
#   check_frame_position.sh PROGRAM ASSET_DIR
set -euo pipefail
program=${1:?usage: check_frame_position.sh PROGRAM ASSET_DIR}
assets=${2:?usage: check_frame_position.sh PROGRAM ASSET_DIR}
for tool in openbox xdotool xwininfo; do
    command -v "$tool" >/dev/null || {
        echo "FAIL: $tool is missing (Debian: openbox, xdotool, x11-utils)" >&2
        exit 1
    }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/bj-frame.XXXXXX")
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Waits up to 30 s (a loaded machine starts programs slowly) for a command to succeed.
await() {
    for _ in $(seq 300); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
# The window manager is in charge once it names itself on the root window.
await sh -c 'xwininfo -root -tree | grep -q .' || fail "no display"
await sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' ||
    fail "openbox did not start: $(cat "$work/openbox.log")"

mkdir -p "$work/home"
(cd "$assets" && HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" QT_QPA_PLATFORM=xcb \
    exec "$program" >"$work/game.log" 2>&1) &
pids+=($!)

window=
find_window() { window=$(xdotool search --onlyvisible --name '^BLACK JACK' | head -n 1) && [ -n "$window" ]; }
await find_window || fail "the table did not appear: $(cat "$work/game.log")"

# The frame is the window the manager put the table's window into; its position settles
# once the manager has placed it.
frame_position() {
    local parent
    parent=$(xwininfo -tree -id "$window" | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
    xwininfo -id "$parent" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x "," y}'
}
at_design() { [ "$(frame_position)" = "44,62" ]; }
await at_design || fail "the table's frame lies at $(frame_position), not at 44,62"
client=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x "," y}')
[ "$client" != "44,62" ] || fail "the client area, not the frame, lies at 44,62"
echo "ok: the table's frame at 44,62, its client area at $client"
