#!/usr/bin/env bash
# The screen reader's transcript (scripts/orca-transcript.sh) beside the user's own Orca:
# takes the user's Orca where one runs, else starts a stand-in for it first, on an X server
# and buses of its own and with a home of its own; then runs the transcript, and checks that
# the user's Orca is the same process, still running, afterwards.
# Without a namespace of its own the transcript's Orca refuses to start beside another
# Orca of the same user, and one that ends processes by name would end the user's.
#
#   tests/screenreader/orca_beside_user.sh BUILD_DIR [TRANSCRIPT]
#
# Passes the arguments on to the transcript; fails when it fails, or when the user's Orca
# did not survive it. Needs what the transcript needs (scripts/setup-debian.sh --orca).
# BJ_KEEP=1 keeps the stand-in's scratch folder (its Orca's debug log among its files).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
[[ -z ${BJ_KEEP:-} ]] || echo "scratch $scratch"
pids=()

# The start time of a process (field 22 of its stat), so that a process that ended and a
# new one given the same id are told apart.
started() { awk '{ sub(/^.*\) /, ""); print $20 }' "/proc/$1/stat" 2>/dev/null; }

cleanup() {
    local i
    # Started before a wait that failed: the ids are still only in the file.
    if [[ ${#pids[@]} -eq 0 && -f $scratch/pids ]]; then
        mapfile -t pids <"$scratch/pids"
        [[ -f $scratch/orca.pid ]] && pids+=("$(cat "$scratch/orca.pid")")
    fi
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    [[ -n ${BJ_KEEP:-} ]] || rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

# The user's own Orca, or a stand-in in a session all in the scratch folder (Orca refuses
# to start beside another of the same user, so a stand-in could not run beside the real one).
orca=$(pgrep -u "$(id -u)" -x orca | head -n 1 || true)
if [[ -n $orca ]]; then
    echo "orca-beside-user: beside the user's own Orca (process $orca)"
else
(
    export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data
    export XDG_CACHE_HOME=$scratch/cache XDG_RUNTIME_DIR=$scratch/run
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
    mkdir -m 700 "$XDG_RUNTIME_DIR" "$scratch/dbus"
    unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS WAYLAND_DISPLAY XAUTHORITY
    mkfifo "$scratch/display"
    Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$scratch/display" \
        >"$scratch/xvfb.log" 2>&1 &
    echo "$!" >"$scratch/pids"
    read -r -t 30 n <"$scratch/display"
    export DISPLAY=:$n
    mkfifo "$scratch/bus"
    dbus-daemon --session --nofork --print-address=3 --address="unix:dir=$scratch/dbus" \
        3>"$scratch/bus" >"$scratch/dbus.log" 2>&1 &
    echo "$!" >>"$scratch/pids"
    read -r -t 30 DBUS_SESSION_BUS_ADDRESS <"$scratch/bus"
    export DBUS_SESSION_BUS_ADDRESS
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$scratch/at-spi.log" 2>&1 &
    echo "$!" >>"$scratch/pids"
    mkdir -p "$scratch/prefs"
    cp "$root/tests/screenreader/orca-customizations.py" "$scratch/prefs/"
    orca --debug-file "$scratch/orca.log" -u "$scratch/prefs" >"$scratch/orca.out" 2>&1 &
    echo "$!" >"$scratch/orca.pid"
) </dev/null
mapfile -t pids <"$scratch/pids"
orca=$(cat "$scratch/orca.pid")
pids+=("$orca")
for _ in $(seq 300); do
    grep -aq "ORCA: Starting registry" "$scratch/orca.log" 2>/dev/null && break
    sleep 0.1
done
if ! grep -aq "ORCA: Starting registry" "$scratch/orca.log" 2>/dev/null; then
    echo "orca-beside-user: the user's Orca did not start:" >&2
    cat "$scratch/orca.out" >&2
    exit 1
fi
fi
before=$(started "$orca")

status=0
bash "$root/scripts/orca-transcript.sh" "$@" || status=$?

if [[ -z $(started "$orca") || $(started "$orca") != "$before" ]] ||
    [[ $(awk '{ sub(/^.*\) /, ""); print $1 }' "/proc/$orca/stat") == Z ]]; then
    echo "orca-beside-user: the user's Orca did not survive the transcript" >&2
    exit 1
fi
echo "orca-beside-user: the user's Orca (process $orca) still runs"
exit $status
