#!/bin/sh
# Starts the game in a Wayland session, as a desktop would (WAYLAND_DISPLAY and XWayland's
# DISPLAY set, no platform named), on weston's headless back end, takes a screenshot and
# checks that the table is shown with its design size and that its title bar offers no
# maximise button. Qt 6.4's own title bar on Wayland draws one on every window, so the game
# starts on XWayland there, where the compositor draws the frame from the window's hints.
#
# usage: wayland_smoke.sh PROGRAM ASSET_DIR [SCREENSHOT]
set -eu
program=$1
assets=$2
keep=${3:-}
here=$(cd "$(dirname "$0")" && pwd)

for tool in weston:weston weston-screenshooter:weston Xwayland:xwayland xdotool:xdotool \
    convert:imagemagick python3:python3; do
    command -v "${tool%%:*}" >/dev/null ||
        { echo "${tool%%:*} is missing: install ${tool#*:}" >&2; exit 1; }
done

stage=$(mktemp -d)
weston_pid=
game_pid=
cleanup() {
    [ -z "$game_pid" ] || kill "$game_pid" 2>/dev/null || true
    [ -z "$weston_pid" ] || kill "$weston_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$stage"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    for log in weston game; do
        [ -s "$stage/$log.log" ] && { echo "--- $log.log" >&2; tail -n 20 "$stage/$log.log" >&2; }
    done
    exit 1
}

mkdir -m 700 "$stage/run"
mkdir "$stage/home" "$stage/shots"
export XDG_RUNTIME_DIR="$stage/run"
socket=bj-smoke
# --debug lets weston-screenshooter take the picture.
weston --backend=headless-backend.so --use-pixman --socket=$socket --width=1024 \
    --height=768 --idle-time=0 --no-config --debug --xwayland >"$stage/weston.log" 2>&1 &
weston_pid=$!
tries=0
until display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$stage/weston.log") &&
    [ -n "$display" ] && [ -S "$stage/run/$socket" ]; do
    kill -0 "$weston_pid" 2>/dev/null || fail "weston ended during its start-up"
    tries=$((tries + 1))
    [ $tries -le 100 ] || fail "weston did not start within 10 s"
    sleep 0.1
done

# Under AddressSanitizer: libxkbcommon-x11 hands strndup the names of XWayland's key map
# atoms, which are not NUL-terminated (strndup reads at most the length it is given), and the
# strict string checks count the read past them as an overflow. The game's own code is
# checked with them everywhere else.
asan_options=${ASAN_OPTIONS:-}
[ -z "$asan_options" ] || asan_options="$asan_options:strict_string_checks=0"
(cd "$assets" && exec env -u QT_QPA_PLATFORM WAYLAND_DISPLAY=$socket DISPLAY="$display" \
    HOME="$stage/home" XDG_CONFIG_HOME="$stage/home/.config" ASAN_OPTIONS="$asan_options" \
    PULSE_SERVER="unix:$stage/no-sound-server" "$program") >"$stage/game.log" 2>&1 &
game_pid=$!

# The table, as an X11 window of XWayland's, with the hints the frame is drawn from.
tries=0
until window=$(DISPLAY=$display xdotool search --name '^BLACK JACK Ver' 2>/dev/null | head -n 1) &&
    [ -n "$window" ]; do
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended during its start-up"
    tries=$((tries + 1))
    [ $tries -le 200 ] || fail "no table window on XWayland within 20 s"
    sleep 0.1
done

# The first frame may not be on the screen yet: the picture is taken until it shows the
# table, or for 10 s.
tries=0
while :; do
    rm -f "$stage/shots"/*.png
    (cd "$stage/shots" && WAYLAND_DISPLAY=$socket weston-screenshooter) >/dev/null 2>&1 || true
    shot=$(ls "$stage/shots"/*.png 2>/dev/null | head -n 1)
    if [ -n "$shot" ]; then
        size=$(identify -format '%w %h' "$shot")
        if result=$(convert "$shot" -depth 8 rgb:- |
            python3 "$here/titlebar_buttons.py" $size 536 2>&1); then
            break
        fi
    fi
    tries=$((tries + 1))
    [ $tries -le 50 ] || fail "${result:-no screenshot}"
    sleep 0.2
done
[ -z "$keep" ] || cp "$shot" "$keep"
echo "ok: $result"
