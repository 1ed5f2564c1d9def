#!/usr/bin/env bash
# Plays one hand by keyboard under the Orca screen reader and prints what Orca would have
# spoken, in order. Everything runs privately, in a process namespace of its own: an X
# server (Xvfb) with a window manager, a D-Bus session bus, the accessibility bus with its
# registry, Orca with preferences of its own and the game, with their home, runtime,
# settings, data and cache folders in a scratch folder that is removed at the end. It runs
# beside the user's own Orca and never touches it. Nothing is heard and no sound card is
# needed: Orca runs without a speech server (its debug log still records each utterance)
# and the game's sound goes to no server.
#
#   scripts/orca-transcript.sh [BUILD_DIR] [TRANSCRIPT]
#
# BUILD_DIR is the build folder (default: build), TRANSCRIPT a file to write the spoken lines
# to as well. Orca's whole debug log is kept beside it as TRANSCRIPT.log. Fails when Orca did
# not say each of the four opening cards, the player's total, the dealer's total, the
# result and the bankroll. Needs the Debian packages orca, at-spi2-core, dbus-daemon,
# dbus-bin, xvfb, openbox and xdotool (scripts/setup-debian.sh --orca).
#
# Each key is pressed once Orca has said what the one before it brought, so the pace is
# Orca's own; BJ_ORCA_STEP_SECONDS (default 30) is how long a step may take before the run
# gives up.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
transcript=${2:-}
display=${BJ_ORCA_DISPLAY:-}
step_seconds=${BJ_ORCA_STEP_SECONDS:-30}

for tool in orca Xvfb dbus-daemon dbus-send xdotool openbox; do
    command -v "$tool" >/dev/null || { echo "orca-transcript: $tool is missing" >&2; exit 2; }
done
launcher=/usr/libexec/at-spi-bus-launcher
[[ -x $launcher ]] || { echo "orca-transcript: $launcher is missing (at-spi2-core)" >&2; exit 2; }
game=$build/app/blackjack
[[ -x $game ]] || { echo "orca-transcript: no game at $game" >&2; exit 2; }
# Orca will not start while it finds another Orca of the same user by name, and the user's
# own may be running (a blind developer's screen reader). The run takes a process namespace
# of its own: there it sees only the processes it starts, so its Orca starts beside the
# user's, and nothing it ends can be the user's. When the run ends, the kernel ends whatever
# of it is left. Its files and buses are its own too (below): the two Orcas share no home,
# settings, runtime folder, D-Bus session or accessibility bus.
if [[ -z ${BJ_ORCA_NAMESPACE:-} ]]; then
    command -v unshare >/dev/null || { echo "orca-transcript: unshare is missing" >&2; exit 2; }
    namespace=(--pid --fork --mount --mount-proc --kill-child)
    # An ordinary user needs a user namespace (as the same user) to make the others.
    [[ $(id -u) -eq 0 ]] || namespace=(--user --map-current-user "${namespace[@]}")
    BJ_ORCA_NAMESPACE=$$ exec unshare "${namespace[@]}" bash "$0" "$build" "$transcript"
fi

scratch=$(mktemp -d)
log=$scratch/orca.log
# Every process this run starts carries this in its environment, and so do the ones they
# start in turn, even those that leave their parent (a bus's services, daemons): at the end
# whatever still carries it is ended.
export BJ_ORCA_RUN=$scratch
pids=()
orca_pid=

# Whether the process is still running (and not only waiting to be reaped).
alive() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    [[ ${stat%% *} != Z ]]
}
# Sends the signal to the process and waits up to SECONDS for it to end.
stop() {
    local pid=$1 signal=$2 seconds=$3 i
    kill "-$signal" "$pid" 2>/dev/null || return 0
    for ((i = 0; i < seconds * 10; i++)); do
        alive "$pid" || break
        sleep 0.1
    done
    ! alive "$pid"
}
# The processes that carry this run's mark (grep runs without it; this script and its
# subshells started without it).
# shellcheck disable=SC2317 # run by cleanup
marked() {
    local path found=()
    while IFS= read -r path; do
        path=${path#/proc/}
        found+=("${path%/environ}")
    done < <(env -u BJ_ORCA_RUN grep -lzxF "BJ_ORCA_RUN=$BJ_ORCA_RUN" /proc/[0-9]*/environ \
        2>/dev/null)
    echo "${found[*]}"
}
# Orca says goodbye and writes out its log as it quits on SIGTERM.
stop_orca() {
    [[ -n $orca_pid ]] || return 0
    if ! stop "$orca_pid" TERM 20; then
        echo "orca-transcript: Orca did not quit, killed" >&2
        stop "$orca_pid" KILL 5 || true
    fi
    wait "$orca_pid" 2>/dev/null || true
    orca_pid=
}
# shellcheck disable=SC2317 # run by the trap below
cleanup() {
    local pid i left
    stop_orca
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        pid=${pids[i]}
        stop "$pid" TERM 5 || stop "$pid" KILL 2 || true
        wait "$pid" 2>/dev/null || true
    done
    for signal in TERM KILL; do
        left=$(marked)
        [[ -n $left ]] || break
        # shellcheck disable=SC2086 # one process id a word
        kill "-$signal" $left 2>/dev/null || true
        for ((i = 0; i < 30; i++)); do
            [[ -n $(marked) ]] || break
            sleep 0.1
        done
    done
    left=$(marked)
    if [[ -n $left ]]; then
        echo "orca-transcript: still running:" >&2
        # shellcheck disable=SC2086
        ps -o pid=,args= -p "$(echo $left | tr ' ' ,)" >&2 || true
    fi
    if [[ -n $transcript && -f $log ]]; then cp "$log" "$transcript.log"; fi
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data
export XDG_CACHE_HOME=$scratch/cache XDG_RUNTIME_DIR=$scratch/run
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export PULSE_SERVER=unix:/nonexistent/pulse
printf 'autospawn = no\n' >"$scratch/pulse-client.conf"
export PULSE_CLIENTCONFIG=$scratch/pulse-client.conf
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
unset SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS WAYLAND_DISPLAY XAUTHORITY

# An X server on a free display of its own (or BJ_ORCA_DISPLAY): Xvfb names the display once
# it takes connections.
if [[ -n $display ]]; then
    Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
    pids+=($!)
else
    mkfifo "$scratch/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" \
        >"$scratch/xvfb.log" 2>&1 &
    pids+=($!)
    read -r -t 30 n <"$scratch/display" || { echo "orca-transcript: Xvfb did not start" >&2; exit 1; }
    display=:$n
fi
export DISPLAY=$display
for _ in $(seq 300); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

mkdir -m 700 "$scratch/dbus"
read -r DBUS_SESSION_BUS_ADDRESS bus_pid < <(dbus-daemon --session --fork --print-address=1 \
    --print-pid=1 --address="unix:dir=$scratch/dbus" | paste -sd ' ')
export DBUS_SESSION_BUS_ADDRESS
pids+=("$bus_pid")

openbox >"$scratch/openbox.log" 2>&1 &
pids+=($!)
# The accessibility bus and its registry, and the flag that tells toolkits to use them.
"$launcher" --launch-immediately >"$scratch/at-spi.log" 2>&1 &
pids+=($!)
for _ in $(seq 300); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null 2>&1 && break
    sleep 0.1
done
dbus-send --session --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status string:IsEnabled variant:boolean:true

# Orca's preferences: only its log says what it would say.
prefs=$scratch/orca-prefs
mkdir -p "$prefs"
cp "$root/tests/screenreader/orca-customizations.py" "$prefs/"

# What Orca has said after byte FROM of its log, one utterance a line.
spoken() {
    tail -c +"$(($1 + 1))" "$log" 2>/dev/null | grep -a "SPEECH OUTPUT: '" |
        sed -E -e "s/^.*SPEECH OUTPUT: '//" -e "s/'[[:space:]]*\{.*\}$//" -e "s/'$//" |
        grep -v '^[[:space:]]*$' || true
}
size() { stat -c %s "$log" 2>/dev/null || echo 0; }
# Waits until Orca has said one of the TEXTs after byte FROM of its log (any utterance when
# no TEXT is given), then until it has been silent for half a second.
wait_said() {
    local from=$1 i count last
    shift
    local patterns=(-e '')
    [[ $# -eq 0 ]] || patterns=()
    for text in "$@"; do patterns+=(-e "$text"); done
    for ((i = 0; i < step_seconds * 10; i++)); do
        spoken "$from" | grep -qF "${patterns[@]}" && break
        sleep 0.1
    done
    if ((i == step_seconds * 10)); then
        echo "orca-transcript: Orca did not say ${*:-anything} within ${step_seconds}s" >&2
        return 1
    fi
    last=-1
    for ((i = 0; i < 100; i++)); do
        count=$(spoken "$from" | wc -l)
        ((count != last)) || break
        last=$count
        sleep 0.5
    done
}
# Presses a key (or keys, in xdotool's words) as a person does, on the focused window, and
# waits until Orca has said one of the TEXTs.
press() {
    local keys=$1 from
    shift
    from=$(size)
    # shellcheck disable=SC2086 # keys are xdotool's words
    xdotool $keys
    wait_said "$from" "$@"
}

orca --debug-file "$log" -u "$prefs" >"$scratch/orca.out" 2>&1 &
orca_pid=$!
for ((i = 0; i < step_seconds * 10; i++)); do
    grep -aq "ORCA: Starting registry" "$log" 2>/dev/null && break
    alive "$orca_pid" || break
    sleep 0.1
done
if ! grep -aq "ORCA: Starting registry" "$log" 2>/dev/null; then
    echo "orca-transcript: Orca did not start:" >&2
    cat "$scratch/orca.out" >&2
    exit 1
fi

from=$(size)
# The transcript is of the Japanese game, whatever the desktop's language; Orca keeps the
# language the run was started in (its own words, "dialog" among them, are what it checks).
(cd "$build/assets" && LANGUAGE=ja exec "$game") >"$scratch/game.log" 2>&1 &
pids+=($!)
window=$(timeout "$step_seconds" xdotool search --sync --name "BLACK JACK" | head -1)
[[ -n $window ]] || { echo "orca-transcript: the game's window did not appear" >&2; exit 1; }
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true

# The stake by the keyboard, Tab onto BET (which places it), the four opening cards, one HIT
# (unless the hand already stands), STAND (or BURST), the dealer's cards and the result,
# NEXT. Then the record dialog from the menu (Alt held down with R) and Escape, the help
# dialog (F1), two lines of it and Escape. The first step that Orca does not answer ends the
# keys; what was said so far is checked below.
played() {
    local from
    wait_said 0 "賭ける金額を円で入力します" || return
    press "key 1" "1" || return
    press "key 0" "0" || return
    press "key 0" "0" || return
    from=$(size)
    press "key Tab" "は S" "NEXT は N" || return
    if spoken "$from" | grep -qF "HIT は H" && ! spoken "$from" | grep -qF "NEXT は N"; then
        press "key h" "プレイヤー 3枚目" "NEXT は N" || return
    fi
    if ! spoken "$from" | grep -qF "NEXT は N"; then press "key s" "NEXT は N" || return; fi
    press "key n" "掛け金を入れて BET" || return
    press "keydown Alt_L sleep 0.2 key r sleep 0.1 keyup Alt_L" "最高記録(B)" || return
    press "key b" "最高得点 ¥" || return
    press "key Escape" "賭ける金額を円で入力します" || return
    press "key F1" "ヘルプ dialog" || return
    press "key Down" || return
    press "key Down" || return
    press "key Escape" "賭ける金額を円で入力します" || return
}
played || true

# Orca's log is complete once it has quit.
stop_orca
spoken 0 | tee "$scratch/spoken"
if [[ -n $transcript ]]; then cp "$scratch/spoken" "$transcript"; fi

missing=0
for said in "ディーラー 1枚目、" "プレイヤー 1枚目、" "ディーラー 2枚目、裏向き" "プレイヤー 2枚目、" \
    "プレイヤーの合計 " "ディーラーの合計 " "所持金 " "記録 dialog" "最高得点 ¥" "ヘルプ dialog"; do
    grep -qF "$said" "$scratch/spoken" || { echo "orca-transcript: not said: $said" >&2; missing=1; }
done
grep -qE "(BLACK JACK|7CARDS|6CARDS|3SEVEN|WIN|DRAW|LOSE)!" "$scratch/spoken" ||
    { echo "orca-transcript: no result was said" >&2; missing=1; }
exit $missing
