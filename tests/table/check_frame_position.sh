#!/usr/bin/env bash
# Under a real window manager (openbox), the table's frame, title bar included, lies at the
# design's position (44, 62) on the screen: the window asks for its frame's position, not
# its client area's. The two dialogs likewise, at (95, 100) and (196, 150). Run on a
# display of its own (xvfb-run); needs openbox, xdotool and xwininfo.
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

await xwininfo -root || fail "no display"
# The window manager is in charge once it names itself on the root window. A server just
# started may still refuse the first client: openbox is then started again.
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
for _ in 1 2 3; do
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm=$!
    pids+=("$wm")
    for _ in $(seq 300); do
        wm_ready && break 2
        kill -0 "$wm" 2>/dev/null || break
        sleep 0.1
    done
done
wm_ready || fail "openbox did not start: $(cat "$work/openbox.log")"

mkdir -p "$work/home"
(cd "$assets" && HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" QT_QPA_PLATFORM=xcb \
    exec "$program" >"$work/game.log" 2>&1) &
pids+=($!)

find_window() { # title pattern
    window=$(xdotool search --onlyvisible --name "$1" | head -n 1) && [ -n "$window" ]
}
# Where the window manager put the frame of $window: the window it put $window into.
frame_position() {
    local parent
    parent=$(xwininfo -tree -id "$window" | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
    position_of "$parent"
}
position_of() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
        END {print x "," y}'
}
frame_at() { [ "$(frame_position)" = "$1" ]; }

# The table, then the help dialog (F1) and the record dialog (Alt+R, B), which land at their
# own positions the same way.
check() { # title pattern, what, expected frame position
    await find_window "$1" || fail "$2 did not appear: $(cat "$work/game.log")"
    await frame_at "$3" || fail "the frame of $2 lies at $(frame_position), not at $3"
    local client
    client=$(position_of "$window")
    [ "$client" != "$3" ] || fail "the client area of $2, not its frame, lies at $3"
    echo "ok: the frame of $2 at $3, its client area at $client"
}
check '^BLACK JACK' "the table" 44,62
table=$window
xdotool windowactivate --sync "$table" key F1
check '^ヘルプ$' "the help dialog" 95,100
xdotool windowactivate --sync "$table" key alt+r b
check '^記録$' "the record dialog" 196,150
