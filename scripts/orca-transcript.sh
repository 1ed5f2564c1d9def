#!/usr/bin/env bash
# Plays one hand by keyboard under the Orca screen reader and prints what Orca would have
# spoken, in order. Everything runs privately: an X server (Xvfb) with a window manager, a
# D-Bus session bus, the accessibility bus with its registry, Orca with preferences of its
# own and the game, all in a scratch folder that is removed at the end; nothing is heard
# (the sound goes to no server).
#
#   scripts/orca-transcript.sh [BUILD_DIR] [TRANSCRIPT]
#
# BUILD_DIR is the build folder (default: build), TRANSCRIPT a file to write the spoken lines
# to as well. Orca's whole debug log is kept beside it as TRANSCRIPT.log. Fails when Orca did
# not say each of the four opening cards, the player's total, the dealer's total, the
# result and the bankroll. Needs the Debian packages orca, at-spi2-core, dbus-x11, xvfb,
# openbox and xdotool.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
transcript=${2:-}
display=${BJ_ORCA_DISPLAY:-}

for tool in orca Xvfb dbus-daemon xdotool openbox; do
    command -v "$tool" >/dev/null || { echo "orca-transcript: $tool is missing" >&2; exit 2; }
done
launcher=/usr/libexec/at-spi-bus-launcher
[[ -x $launcher ]] || { echo "orca-transcript: $launcher is missing (at-spi2-core)" >&2; exit 2; }
game=$build/app/blackjack
[[ -x $game ]] || { echo "orca-transcript: no game at $game" >&2; exit 2; }

scratch=$(mktemp -d)
pids=()
# shellcheck disable=SC2317 # run by the trap below
cleanup() {
    local pid i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        pid=${pids[i]}
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    if [[ -n ${bus_pid:-} ]]; then kill "$bus_pid" 2>/dev/null || true; fi
    rm -rf "$scratch"
}
trap cleanup EXIT

export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data
export XDG_CACHE_HOME=$scratch/cache XDG_RUNTIME_DIR=$scratch/run
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export PULSE_SERVER=unix:/nonexistent/pulse
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
unset SESSION_MANAGER

# A free display of our own.
if [[ -z $display ]]; then
    for n in $(seq 40 99); do
        [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] || { display=:$n; break; }
    done
fi
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 100); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

read -r DBUS_SESSION_BUS_ADDRESS bus_pid < <(dbus-daemon --session --fork --print-address=1 \
    --print-pid=1 | paste -sd ' ')
export DBUS_SESSION_BUS_ADDRESS

openbox >"$scratch/openbox.log" 2>&1 &
pids+=($!)
# The accessibility bus and its registry, and the flag that tells toolkits to use them.
"$launcher" --launch-immediately >"$scratch/at-spi.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null 2>&1 && break
    sleep 0.1
done
dbus-send --session --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status string:IsEnabled variant:boolean:true

log=$scratch/orca.log
orca --debug-file "$log" -u "$scratch/orca-prefs" >"$scratch/orca.out" 2>&1 &
pids+=($!)
for _ in $(seq 200); do grep -q "ORCA: Orca is now running" "$log" 2>/dev/null && break; sleep 0.1; done

(cd "$build/assets" && exec "$game") >"$scratch/game.log" 2>&1 &
pids+=($!)
window=$(xdotool search --sync --name "BLACK JACK" | head -1)
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
sleep 2

key() { xdotool key --window "$window" --clearmodifiers "$@"; sleep "${pause:-0.6}"; }

# The stake by the keyboard, Tab onto BET (which places it), the four opening cards, one HIT,
# STAND (or BURST), the dealer's cards and the result, NEXT. Then the record dialog from the
# menu and Escape, the help dialog (F1), two lines of it and Escape.
xdotool type --window "$window" --delay 150 100
sleep 0.6
pause=3 key Tab
pause=1.5 key h
pause=6 key s
pause=2 key n
pause=1 key alt+r
pause=2 key b
pause=1.5 key Escape
pause=2 key F1
pause=1 key Down
pause=1 key Down
pause=1.5 key Escape

grep -a "SPEECH OUTPUT: '" "$log" | sed -E -e "s/^.*SPEECH OUTPUT: '//" -e "s/'[[:space:]]*\{.*\}$//" \
    | grep -v '^$' | tee "$scratch/spoken"
if [[ -n $transcript ]]; then
    cp "$scratch/spoken" "$transcript"
    cp "$log" "$transcript.log"
fi

missing=0
for said in "ディーラー 1枚目、" "プレイヤー 1枚目、" "ディーラー 2枚目、裏向き" "プレイヤー 2枚目、" \
    "プレイヤーの合計 " "ディーラーの合計 " "所持金 " "記録 dialog" "最高得点 ¥" "ヘルプ dialog"; do
    grep -qF "$said" "$scratch/spoken" || { echo "orca-transcript: not said: $said" >&2; missing=1; }
done
grep -qE "(BLACK JACK|7CARDS|6CARDS|3SEVEN|WIN|DRAW|LOSE)!" "$scratch/spoken" ||
    { echo "orca-transcript: no result was said" >&2; missing=1; }
exit $missing
