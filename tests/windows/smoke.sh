#!/usr/bin/env bash
# The Windows package's smoke test under Wine. The zip is unpacked into a new folder and
# started from there, without WINEPATH, in a fresh Wine prefix of its own, on a private
# Xvfb display and a private PulseAudio server with a null sink. It is driven by keys
# (xdotool) and read back by the screen's pixels and by `wine reg query`:
#   1. the table opens with its title, on the green table, the empty card places drawn
#      from the zip's pictures, BET dark with its white caption (the Fusion style);
#   2. a stake typed and BET by Alt+B deal four cards, each with its sound, at 500, 1000,
#      1500 and 2000 ms after the stake is placed, each within 50 ms;
#   3. HIT and STAND settle the hand; the cards on the table, told apart by their pictures,
#      give by the rules the bankroll and the win or loss that the close then stores;
#   4. closing the table (F10) writes HKCU\Software\BJ\Money, Win, Lose and Time as string
#      values (REG_SZ) with those values;
#   5. a second start shows that record in the record dialog, as it shows the same values
#      stored by hand, and every value in its own place;
#   6. a stored record lower than the bankroll is replaced when the game closes, a higher
#      one kept;
#   7. two copies, at 500 and at 400, closed together over a stored best that is slow to
#      read, keep the higher bankroll whichever closes first (closetables.cpp closes them);
#   8. a value stored as any other type than a string (REG_DWORD, REG_BINARY, REG_QWORD,
#      REG_MULTI_SZ, REG_NONE) is refused with the error box, which names the value, at
#      start and at the close, which is refused once and leaves the registry as it was; a
#      REG_EXPAND_SZ is a string.
# It also reports whether the record dialog shows the end of an English time ("PM").
#
# With --setup, the installer is checked first, in the same fresh prefix before anything
# else has run there:
#   0. it installs silently (/S) for the user: every file of the zip and its uninstaller in
#      %LOCALAPPDATA%\Programs\BLACK JACK, a Start-menu shortcut, and the entry of the
#      installed-apps list (version, publisher, icon, the silent uninstall); started as the
#      shortcut starts it (wine start on the shortcut), the game runs in its folder, shows
#      its pictures and plays a hand, and refuses a REG_BINARY Money with the error box; a
#      second install over the first replaces it; the silent uninstall removes every file,
#      the folder, the shortcut and the entry, and leaves the record in HKCU\Software\BJ;
#      run silently while the game runs, the installer (an upgrade) and the uninstaller wait,
#      then fail with exit code 2 and leave the installed copy whole and listed, and go
#      through once the game is closed; with its pages the installer asks to close it first
#      (Cancel: exit code 2; Retry, once it is closed: the first page); an install into a folder of other files (a player's,
#      another program's) is refused with exit code 2 and changes none of them, one into an
#      empty folder is taken; the uninstall keeps a player's own files in the installed
#      folder, and their folders, while every installed file goes.
# The record is then removed, and the zip is checked as above.
#
#   bash tests/windows/smoke.sh [--setup SETUP.exe] ZIP [SCREENSHOT]
# SCREENSHOT: a PNG file to keep a picture of the table during the hand in.
# KEEP_WORK=1 keeps the scratch folder (screenshots, logs, the Wine prefix).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
usage="usage: smoke.sh [--setup SETUP.exe] ZIP [SCREENSHOT]"
setup=
if [ "${1:-}" = --setup ]; then
    setup=$(realpath "${2:?$usage}")
    shift 2
fi
zip=$(realpath "${1:?$usage}")
screenshot=${2:+$(realpath -m "$2")}

# The table's client area and caption; the places on it below are those the card table is
# built with (table/bj102_build.cpp).
client_w=536
client_h=263
caption="BLACK JACK Ver.1.02 by Tovrik"

work=$(mktemp -d "${TMPDIR:-/tmp}/bj-wine-smoke.XXXXXX")
pids=()
cleanup() {
    local status=$?
    [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ] && wineserver -k 2>/dev/null || true
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    if [ "${KEEP_WORK:-}" = 1 ] || [ $status -ne 0 ]; then
        echo "scratch folder kept: $work"
    else
        rm -rf "$work"
    fi
}
trap cleanup EXIT

passed=0
ok() {
    passed=$((passed + 1))
    echo "ok: $*"
}
fail() {
    echo "FAIL: $*" >&2
    [ -n "${DISPLAY:-}" ] && import -window root "$work/failure.png" 2>/dev/null &&
        echo "the screen at the failure: $work/failure.png" >&2
    echo "$passed passed, 1 failed"
    exit 1
}
started=$SECONDS
say() { printf '[smoke %3d s] %s\n' $((SECONDS - started)) "$*"; }

# --- the tools, the display and the sound server -------------------------------------

c++ -std=c++20 -O2 -Wall -Wextra -Werror -o "$work/pixelwatch" "$here/pixelwatch.cpp" -lX11
watch="$work/pixelwatch"
x86_64-w64-mingw32-g++-posix -municode -std=c++20 -O2 -Wall -Wextra -Werror -static \
    -o "$work/closetables.exe" "$here/closetables.cpp"

display=
for n in $(seq 64 127); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { display=$n; break; }
done
[ -n "$display" ] || fail "no free X display number"
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
pids+=("$!")
for _ in $(seq 200); do
    [ -S "/tmp/.X11-unix/X$display" ] && break
    sleep 0.05
done
[ -S "/tmp/.X11-unix/X$display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$display

mkdir -p "$work/pulse"
echo "autospawn = no" >"$work/pulse/client.conf"
export PULSE_CLIENTCONFIG=$work/pulse/client.conf
PULSE_RUNTIME_PATH=$work/pulse PULSE_STATE_PATH=$work/pulse HOME=$work \
    pulseaudio -n --system=no --daemonize=no --use-pid-file=no --exit-idle-time=-1 \
    --disallow-exit --load=module-null-sink \
    --load="module-native-protocol-unix socket=$work/pulse/native auth-anonymous=1" \
    >"$work/pulse.log" 2>&1 &
pids+=("$!")
export PULSE_SERVER=unix:$work/pulse/native
for _ in $(seq 200); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.05
done
pactl info >/dev/null 2>&1 || fail "PulseAudio did not start: $(cat "$work/pulse.log")"
# An idle null sink plays in two-second blocks, so a synchronous sound would only end up
# to two seconds late; a silent stream of 10 ms keeps it to time, as a sound card would.
pacat --playback --latency-msec=10 --raw --format=s16le --rate=44100 --channels=1 \
    /dev/zero >"$work/pacat.log" 2>&1 &
pids+=("$!")

# --- a fresh Wine prefix, and the package unpacked ------------------------------------

# Wine keeps its server's socket in the temporary folder: that is the scratch folder too.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache
export XDG_DATA_HOME=$work/home/.local/share XDG_RUNTIME_DIR=$work/run TMPDIR=$work/tmp
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$TMPDIR"
chmod 700 "$XDG_RUNTIME_DIR"
export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all
# No downloads of Wine's .NET and browser engines, no menu entries in the desktop.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# A fixed locale (Wine's en-US), so that the stored time has a known form.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset WINEPATH WINESERVER WINELOADER
say "making a Wine prefix ($(wine --version))"
# One Wine server for the whole test: it does not end between two starts of the game, so no
# start or registry query meets a server on its way out.
mkdir "$WINEPREFIX"
wineserver --foreground --persistent >"$work/wineserver.log" 2>&1 &
pids+=("$!")
for _ in $(seq 200); do
    compgen -G "$TMPDIR/wine-*/server-*/socket" >/dev/null && break
    sleep 0.05
done
compgen -G "$TMPDIR/wine-*/server-*/socket" >/dev/null ||
    fail "the Wine server did not start: $(cat "$work/wineserver.log")"
wineboot -i >"$work/wineboot.log" 2>&1 || fail "wineboot: $(tail -5 "$work/wineboot.log")"

mkdir "$work/unpacked"
unzip -q "$zip" -d "$work/unpacked"
game=$(find "$work/unpacked" -mindepth 1 -maxdepth 1 -type d)
[ -f "$game/blackjack.exe" ] || fail "no blackjack.exe in the zip"

# The pictures, to tell the cards on the screen apart.
declare -A picture_of
for file in "$game"/*.bmp; do
    picture_of[$(convert "$file" -depth 8 rgb:- | md5sum | cut -c1-32)]=$(basename "$file" .bmp)
done

# --- functions ---------------------------------------------------------------------------

run=0
game_pid=
table=
window_geometry=
ox=0
oy=0

# How the game is started: from the unpacked zip's folder, or by the installed shortcut.
shortcut=
installed=
launch_game() {
    run=$((run + 1))
    # Wine's display language is English: the game is told to speak Japanese, as the design,
    # through its settings (the record's checks below leave the keys of the settings and the
    # statistics out).
    wine reg add 'HKCU\Software\BJ\Settings' /v Language /t REG_SZ /d ja /f >/dev/null 2>&1 ||
        fail "wine reg add of the language failed"
    if [ -z "$shortcut" ]; then
        (cd "$game" && exec wine blackjack.exe) >"$work/game-$run.log" 2>&1 &
        game_pid=$!
        return
    fi
    # The shortcut is opened as Explorer opens it; start ends once the game is started, and
    # the game is the process of this Wine that runs in the installed folder.
    (cd / && exec wine start /unix "$shortcut") >"$work/game-$run.log" 2>&1 ||
        fail "wine start of the shortcut failed: $(cat "$work/game-$run.log")"
    game_pid=
    local pid
    for _ in $(seq 100); do
        for pid in $(pgrep -u "$(id -u)" -f 'blackjack\.exe' || true); do
            [ "$(readlink "/proc/$pid/cwd" 2>/dev/null)" = "$installed" ] &&
                grep -qz "^WINEPREFIX=$WINEPREFIX\$" "/proc/$pid/environ" 2>/dev/null &&
                game_pid=$pid
        done
        [ -n "$game_pid" ] && return
        sleep 0.1
    done
    fail "the shortcut started no blackjack.exe in the installed folder $installed"
}
start_game() {
    launch_game
    wait_for_table
}
wait_for_table() { # [THE WINDOW OF ANOTHER COPY, not this one]
    table=
    # The window is made, then sized and shown: it counts once it is on the screen at its
    # size.
    # shellcheck disable=SC2034 # SCREEN and WINDOW are set by xdotool's output
    local X=0 Y=0 WIDTH=0 HEIGHT=0 SCREEN WINDOW
    for _ in $(seq 600); do
        table=$(xdotool search --onlyvisible --name "^$caption\$" 2>/dev/null |
            grep -vxF "${1:-none}" | head -1 || true)
        if [ -n "$table" ]; then
            eval "$(xdotool getwindowgeometry --shell "$table")"
            [ "$WIDTH" -eq $client_w ] && [ "$HEIGHT" -gt $client_h ] && break
        fi
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended at start: $(cat "$work/game-$run.log")"
        sleep 0.1
    done
    [ -n "$table" ] || fail "no window titled \"$caption\" on the screen within 60 s"
    [ "$WIDTH" -eq $client_w ] && [ "$HEIGHT" -gt $client_h ] ||
        fail "the table window is ${WIDTH}x$HEIGHT, not $client_w wide with a menu over $client_h"
    window_geometry=${WIDTH}x$HEIGHT+$X+$Y
    # The menu bar is on top; the client area fills the rest.
    ox=$X
    oy=$((Y + HEIGHT - client_h))
    # Painted once the green reaches both far corners.
    wait_colour 4 4 008000 && wait_colour 530 258 008000 || fail "the table is not green"
    xdotool windowfocus --sync "$table"
}

# Screen point of a point of the client area.
at() { echo "$((ox + $1)),$((oy + $2))"; }
colour() { "$watch" 0 "$(at "$1" "$2")" | awk '/^start/ {print $2}'; }
# Waits up to 10 s for the client point to take (or, with "!", to leave) the colour.
wait_colour() {
    local x=$1 y=$2 want=$3 now
    for _ in $(seq 200); do
        now=$(colour "$x" "$y")
        if [[ $want == !* ]]; then [ "$now" != "${want#!}" ] && return 0; else [ "$now" = "$want" ] && return 0; fi
        sleep 0.05
    done
    return 1
}

# The picture shown in card place 1 to 14 (1 to 7 the dealer's, 8 to 14 the player's).
card_in() { # SCREENSHOT SLOT
    local slot=$2 column x y sum
    column=$(((slot - 1) % 7))
    x=$((ox + 80 + 64 * column))
    y=$((oy + (slot <= 7 ? 16 : 112)))
    sum=$(convert "$1" -crop "55x79+$x+$y" +repage -depth 8 rgb:- | md5sum | cut -c1-32)
    echo "${picture_of[$sum]:-unknown}"
}

# Waits for the error box, the window with the program's title that is not the table, and
# keeps the checksum of its picture in $work/box-NAME.
error_box() { # NAME
    local id X Y WIDTH HEIGHT SCREEN WINDOW
    for _ in $(seq 300); do
        for id in $(xdotool search --onlyvisible --name "^$caption\$" 2>/dev/null || true); do
            eval "$(xdotool getwindowgeometry --shell "$id")"
            [ "$WIDTH" -ne $client_w ] || continue
            sleep 0.5 # painted
            import -window root "$work/screen-box-$1.png"
            convert "$work/screen-box-$1.png" -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage \
                -depth 8 rgb:- | md5sum | cut -c1-32 >"$work/box-$1"
            # OK closes it; until it is gone, the table takes no keys.
            xdotool windowfocus --sync "$id"
            xdotool key Return
            local visible
            for _ in $(seq 100); do
                visible=$(xdotool search --onlyvisible --name "^$caption\$" 2>/dev/null || true)
                [[ $'\n'$visible$'\n' == *$'\n'$id$'\n'* ]] || return 0
                sleep 0.1
            done
            fail "OK did not close the error box"
        done
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended instead of showing an error box"
        sleep 0.1
    done
    fail "no error box within 30 s"
}

end_game() {
    xdotool windowfocus --sync "$table" 2>/dev/null || true
    xdotool key F10
}
close_game() {
    end_game
    wait_exit
}
wait_exit() {
    local waited=0
    while kill -0 "$game_pid" 2>/dev/null; do
        [ $waited -lt 300 ] || fail "the game did not end within 30 s of F10"
        sleep 0.1
        waited=$((waited + 1))
    done
    # A game started by the shortcut is not this shell's child: its status is not known.
    [ -n "$shortcut" ] && return
    wait "$game_pid" || fail "the game ended with status $?: $(cat "$work/game-$run.log")"
}

# The record as the registry holds it: "Key|Name|Type|Value" lines, sorted.
# A query that fails otherwise than on a missing key (as one did once with every core busy)
# is asked again.
registry() {
    local out
    for _ in 1 2 3; do
        out=$(wine reg query 'HKCU\Software\BJ' /s 2>"$work/reg-query.err") && break
        grep -qi "unable to find" "$work/reg-query.err" && break
        sleep 0.2
    done
    printf '%s\n' "$out" | tr -d '\r' | awk '
        /^HKEY_/ { n = split($0, part, "\\"); key = part[n]; next }
        key == "Settings" || key == "Statistics" { next }
        match($0, /^    [^ ]+    REG_[A-Z_]+    /) {
            split(substr($0, 5), field, "    ")
            value = substr($0, RLENGTH + 1)
            print key "|" field[1] "|" field[2] "|" value
        }' | sort
}
record_is() { # MONEY WIN LOSE TIME: the record holds exactly these string values
    local want
    want=$(printf '%s\n' "Lose|Lose|REG_SZ|$3" "Money|Money|REG_SZ|$1" "Time|Time|REG_SZ|$4" \
        "Win|Win|REG_SZ|$2")
    [ "$(registry)" = "$want" ]
}
record_value() { registry | awk -F'|' -v name="$1" '$1 == name && $2 == name {print $4}'; }
store_record() { # MONEY WIN LOSE TIME, written by hand as the game would
    printf 'REGEDIT4\r\n\r\n[-HKEY_CURRENT_USER\\Software\\BJ]\r\n' >"$work/record.reg"
    local name value
    for pair in "Money=$1" "Win=$2" "Lose=$3" "Time=$4"; do
        name=${pair%%=*}
        value=${pair#*=}
        printf '\r\n[HKEY_CURRENT_USER\\Software\\BJ\\%s]\r\n"%s"="%s"\r\n' "$name" "$name" "$value" \
            >>"$work/record.reg"
    done
    wine reg import "$work/record.reg" >/dev/null 2>&1 || fail "wine reg import failed"
}
# A time as this locale stores it, on the day of the test.
is_time_of_today() {
    local day=${1%% *}
    [[ $1 =~ ^[0-9]{1,2}/[0-9]{1,2}/[0-9]{4}\ [0-9]{1,2}:[0-9]{2}:[0-9]{2}\ (AM|PM)$ ]] &&
        { [ "$day" = "$(date +%-m/%-d/%Y)" ] || [ "$day" = "$today" ]; }
}
today=$(date +%-m/%-d/%Y)

# Opens the record dialog (記録 → 最高記録) and keeps its picture; prints the picture's
# file. The regions of its four values (record/bj102d.cpp) are cut out beside it; the
# money and the time reach to the dialog's right edge.
dialog_values=(money win lose time)
record_dialog() { # NAME
    xdotool key alt+r
    sleep 0.3
    xdotool key b
    # shellcheck disable=SC2034 # SCREEN and WINDOW are set by xdotool's output
    local dialog='' X Y WIDTH HEIGHT SCREEN WINDOW
    for _ in $(seq 100); do
        dialog=$(xdotool search --onlyvisible --name '^記録$' 2>/dev/null | head -1 || true)
        if [ -n "$dialog" ]; then
            eval "$(xdotool getwindowgeometry --shell "$dialog")"
            [ "$WIDTH" -ge 223 ] && break
        fi
        sleep 0.1
    done
    [ -n "$dialog" ] && [ "$WIDTH" -ge 223 ] || fail "the record dialog did not open"
    sleep 0.5 # painted
    import -window root "$work/screen-$1.png"
    convert "$work/screen-$1.png" -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage "$work/dialog-$1.png"
    convert "$work/dialog-$1.png" -depth 8 rgb:- | md5sum | cut -c1-32 >"$work/dialog-$1.all"
    local regions=(money:$((WIDTH - 120))x16+120+8 win:41x15+48+24 lose:41x15+112+24
        time:$((WIDTH - 49))x18+49+64) region
    for region in "${regions[@]}"; do
        convert "$work/dialog-$1.png" -crop "${region#*:}" +repage -depth 8 rgb:- |
            md5sum | cut -c1-32 >"$work/dialog-$1.${region%%:*}"
    done
    echo "$work/dialog-$1.png"
}
same_region() { cmp -s "$work/dialog-$1.$3" "$work/dialog-$2.$3"; }

# --- 0. the installer ----------------------------------------------------------------------

# The files of a folder, one relative path a line, sorted.
files_in() { (cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort); }
windows_folder() { wine cmd /c "echo %$1%" 2>/dev/null | tr -d '\r'; }
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\BlackJack'
# The uninstall entry as "Name|Type|Value" lines, sorted; empty when there is none.
uninstall_entry() {
    { wine reg query "$uninstall_key" 2>/dev/null || true; } | tr -d '\r' | awk '
        match($0, /^    [^ ]+    REG_[A-Z_]+    /) {
            split(substr($0, 5), field, "    ")
            print field[1] "|" field[2] "|" substr($0, RLENGTH + 1)
        }' | sort
}
# Runs a Windows command line exactly as written, and gives its exit code. Wine quotes each
# argument holding a space, and NSIS takes "/D=" and "_?=" only unquoted, as the rest of the
# line: the line goes through a batch file, as it would from a script on Windows.
run_line() { # LINE
    printf '@%s\r\n@exit /b %%errorlevel%%\r\n' "$1" >"$work/line.bat"
    wine cmd /c "$(winepath -w "$work/line.bat" 2>/dev/null)"
}
install_silently() { # [/D=FOLDER]
    if [ $# -eq 0 ]; then
        wine "$setup" /S >"$work/setup.log" 2>&1
    else
        run_line "\"$(winepath -w "$setup" 2>/dev/null)\" /S $1" >"$work/setup.log" 2>&1
    fi || fail "the silent install failed: $(cat "$work/setup.log")"
    [ "$(files_in "$installed")" = "$(printf '%s\n' "$(files_in "$game")" uninstall.exe | LC_ALL=C sort)" ] ||
        fail "the installed folder does not hold the zip's files and the uninstaller: $(diff <(files_in "$game") <(files_in "$installed") | paste -sd ' ')"
    cmp -s "$game/blackjack.exe" "$installed/blackjack.exe" || fail "the installed program is not the zip's"
    [ -f "$shortcut" ] || fail "no Start-menu shortcut $shortcut"
    entry=$(uninstall_entry)
    local line
    for line in "DisplayName|REG_SZ|BLACK JACK" "DisplayVersion|REG_SZ|$version" \
        "Publisher|REG_SZ|The BLACK JACK developers" \
        "DisplayIcon|REG_SZ|$installed_win\\blackjack.exe,0" \
        "InstallLocation|REG_SZ|$installed_win" \
        "UninstallString|REG_SZ|\"$installed_win\\uninstall.exe\"" \
        "QuietUninstallString|REG_SZ|\"$installed_win\\uninstall.exe\" /S"; do
        [[ $'\n'$entry$'\n' == *$'\n'"$line"$'\n'* ]] || fail "the uninstall entry has no $line: $(echo "$entry" | paste -sd ' ')"
    done
}
if [ -n "$setup" ]; then
    say "installing $(basename "$setup") silently"
    version=$(basename "$zip" | sed -n 's/^blackjack-\(.*\)-win64\.zip$/\1/p')
    [ -n "$version" ] || fail "no version in the zip's name $(basename "$zip")"
    installed_win="$(windows_folder LOCALAPPDATA)\\Programs\\BLACK JACK"
    # As the game's working folder reads, without the prefix's drive links.
    installed=$(realpath -m "$(winepath -u "$installed_win" 2>/dev/null)")
    shortcut=$(realpath -m "$(winepath -u "$(windows_folder APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs\\BLACK JACK.lnk" 2>/dev/null)")
    [ ! -e "$installed" ] || fail "a fresh prefix already holds $installed"
    install_silently
    ok "the silent install puts the zip's $(files_in "$game" | wc -l) files and the uninstaller in $installed_win, a Start-menu shortcut, and the installed-apps entry of BLACK JACK $version"

    start_game
    import -window root "$work/installed-start.png"
    empty=0
    for slot in $(seq 14); do
        [ "$(card_in "$work/installed-start.png" "$slot")" = no ] && empty=$((empty + 1))
    done
    [ $empty -eq 14 ] || fail "started by the shortcut, only $empty of the 14 card places show the empty place: not in its folder?"
    xdotool type --delay 40 100
    empty_place=$(colour 171 152)
    xdotool key alt+b
    # The player's second card comes last, with STAND; after a blackjack the hand settles
    # alone.
    wait_colour 171 152 "!$empty_place" || fail "the installed game dealt no fourth card"
    sleep 0.3
    xdotool key alt+s
    wait_colour 415 228 '!008000' || fail "the installed game did not settle the hand"
    close_game
    [[ $(registry) == *"Money|Money|REG_SZ|"* ]] || fail "the installed game stored no record: $(registry | paste -sd ' ')"
    ok "started by the shortcut, the installed game runs in its folder, shows its pictures, plays a hand and stores the record"

    wine reg add 'HKCU\Software\BJ\Money' /v Money /t REG_BINARY /d 58020000 /f >/dev/null 2>&1 ||
        fail "wine reg add failed"
    binary_record=$(registry)
    launch_game
    error_box installed-binary-at-start
    wait_for_table
    end_game
    error_box installed-binary-at-close
    end_game
    error_box installed-binary-at-second-close
    wait_exit
    [ "$(registry)" = "$binary_record" ] || fail "a refused save changed the record: $(registry | paste -sd ' ')"
    ok "the installed game refuses a REG_BINARY Money with the error box, at start and at the close, and keeps it"

    install_silently
    ok "a second silent install over the first replaces it: the same files, one entry"

    # The entry's QuietUninstallString, checked above: "<folder>\uninstall.exe" /S.
    wine "$installed/uninstall.exe" /S >"$work/uninstall.log" 2>&1 ||
        fail "the silent uninstall failed: $(cat "$work/uninstall.log")"
    # The uninstaller runs from a copy of itself in the temporary folder, and ends later.
    for _ in $(seq 300); do
        [ -e "$installed" ] || break
        sleep 0.1
    done
    [ ! -e "$installed" ] || fail "after the silent uninstall $installed still holds: $(files_in "$installed" | paste -sd ' ')"
    [ ! -e "$shortcut" ] || fail "the uninstall left the shortcut $shortcut"
    [ -z "$(uninstall_entry)" ] || fail "the uninstall left the entry: $(uninstall_entry | paste -sd ' ')"
    [ "$(registry)" = "$binary_record" ] || fail "the uninstall changed the record: $(registry | paste -sd ' ')"
    ok "the silent uninstall (uninstall.exe /S) removes every file, the folder, the shortcut and the entry, and keeps the record"

    wine reg delete 'HKCU\Software\BJ' /f >/dev/null 2>&1 || fail "wine reg delete failed"

    # --- the installer beside a running game, and in folders not its own ---------------

    # The installed copy as it stands: each file with its checksum, the entry, the shortcut.
    installed_state() {
        [ ! -d "$installed" ] ||
            (cd "$installed" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0r md5sum)
        uninstall_entry
        [ ! -e "$shortcut" ] || echo shortcut
    }
    # The uninstaller run as an installer runs it, to learn its exit code: a copy of it
    # outside the folder, run in place (_?=) and waited for. Run as it is, it copies itself to
    # the temporary folder, starts the copy and ends at once with 0.
    uninstall_in_place() { # WINDOWS FOLDER  FOLDER
        cp "$2/uninstall.exe" "$work/uninstall-copy.exe"
        run_line "\"$(winepath -w "$work/uninstall-copy.exe" 2>/dev/null)\" /S _?=$1" \
            >"$work/uninstall.log" 2>&1
    }

    # Each run silently while the game runs: it waits for the game to close (10 s), then fails
    # with exit code 2 and leaves the installed copy as it was, listed and whole, and the game
    # playing; once the game is closed the same command goes through.
    # The setup case ends installed (its second run goes through), as the uninstall case starts.
    running_cases=("setup:the installer run again (an upgrade)" "uninstall:the uninstaller")
    install_silently
    for entry in "${running_cases[@]}"; do
        what=${entry%%:*}
        name=${entry#*:}
        say "$name while the game runs"
        before=$(installed_state)
        start_game
        status=0
        asked=$SECONDS
        case $what in
            setup) wine "$setup" /S >"$work/setup.log" 2>&1 || status=$? ;;
            uninstall) uninstall_in_place "$installed_win" "$installed" || status=$? ;;
        esac
        [ $status -eq 2 ] || fail "$name, while the game ran, ended with status $status, not 2"
        # A lower bound only: it catches a check that does not wait, whatever the load.
        [ $((SECONDS - asked)) -ge 9 ] || fail "$name gave up at once, without waiting for the game"
        [ "$(installed_state)" = "$before" ] ||
            fail "$name, while the game ran, changed the installed copy: $(diff <(echo "$before") <(installed_state) | paste -sd ' ')"
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended during $name"
        close_game
        case $what in
            setup) install_silently ;;
            uninstall)
                uninstall_in_place "$installed_win" "$installed" ||
                    fail "$name, with the game closed, failed with status $?: $(cat "$work/uninstall.log")"
                [ ! -e "$installed" ] && [ -z "$(installed_state)" ] ||
                    fail "$name, with the game closed, left $(installed_state | paste -sd ' ')"
                ;;
        esac
        ok "$name waits for a running game, then fails with status 2, the installed copy whole and listed; with the game closed it goes through"
    done

    # With its pages, the installer asks to close the game before its first page, in a box of
    # its own caption: Cancel (Esc) ends it with exit code 2, the installed copy whole; Retry
    # (Enter, the first button) once the game is closed goes on to the first page.
    setup_windows() { # the visible windows with the installer's caption, as "ID WIDTH"
        # shellcheck disable=SC2034 # X, Y, HEIGHT, SCREEN and WINDOW are set by xdotool's output
        local id X Y WIDTH HEIGHT SCREEN WINDOW
        for id in $(xdotool search --onlyvisible --name "^BLACK JACK $version\$" 2>/dev/null || true); do
            # A window that goes between the search and this look is left out.
            WIDTH=0
            eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null || true)"
            [ "$WIDTH" -eq 0 ] || echo "$id $WIDTH"
        done
    }
    # Waits for the installer's box (under 450 pixels wide) or page (wider); sets setup_window.
    wait_setup_window() { # box|page
        local id width
        for _ in $(seq 300); do
            while read -r id width; do
                [ -n "$id" ] || continue
                if { [ "$1" = box ] && [ "$width" -lt 450 ]; } ||
                    { [ "$1" = page ] && [ "$width" -ge 450 ]; }; then
                    setup_window=$id
                    return 0
                fi
            done <<<"$(setup_windows)"
            sleep 0.1
        done
        fail "no $1 of the installer on the screen within 30 s"
    }
    # Waits up to 30 s for a child to end; its status is the function's.
    wait_child() { # PID WHAT
        for _ in $(seq 300); do
            kill -0 "$1" 2>/dev/null || break
            sleep 0.1
        done
        kill -0 "$1" 2>/dev/null && fail "$2 did not end within 30 s"
        wait "$1"
    }
    install_silently
    for answer in cancel retry; do
        before=$(installed_state)
        start_game
        wine "$setup" >"$work/setup-pages.log" 2>&1 &
        pages=$!
        wait_setup_window box
        box=$setup_window
        if [ $answer = cancel ]; then
            xdotool windowfocus --sync "$box" key Escape
            status=0
            wait_child $pages "the installer after Cancel" || status=$?
            [ $status -eq 2 ] || fail "Cancel in the box that asks to close the game ended the installer with $status, not 2"
            [ "$(installed_state)" = "$before" ] || fail "Cancel in the box changed the installed copy"
            close_game
        else
            # The box keeps the keyboard: the game is closed as a click on its frame would.
            wine "$work/closetables.exe" "$caption" 0 >/dev/null 2>&1 || fail "no table to close"
            wait_exit
            xdotool windowfocus --sync "$box" key Return
            wait_setup_window page
            page=$setup_window
            [ "$(installed_state)" = "$before" ] || fail "the installer's first page changed the installed copy"
            # Esc on a page asks whether to quit; Enter says yes.
            xdotool windowfocus --sync "$page" key Escape
            wait_setup_window box
            xdotool windowfocus --sync "$setup_window" key Return
            wait_child $pages "the installer after Esc and Enter on its first page" || true
        fi
    done
    ok "with its pages the installer asks to close a running game: Cancel ends it with status 2, Retry once the game is closed goes on"
    uninstall_in_place "$installed_win" "$installed" ||
        fail "the uninstall failed with status $?: $(cat "$work/uninstall.log")"

    # /D= at a folder holding files of others (a player's own files of the names the game's
    # have, another program's libraries): refused with status 2, each of those files as it
    # was, nothing installed. An empty folder is taken, and its uninstall leaves nothing.
    folder_cases=("refused:the player's files:LICENSE.txt win.wav"
        "refused:another program's folder:Qt6Core.dll platforms/qwindows.dll tool.exe"
        "taken:an empty folder:")
    n=0
    for entry in "${folder_cases[@]}"; do
        IFS=: read -r expected name files <<<"$entry"
        n=$((n + 1))
        folder="$work/folders/folder $n"
        mkdir -p "$folder"
        for file in $files; do
            mkdir -p "$(dirname "$folder/$file")"
            echo "not the game's $file" >"$folder/$file"
        done
        before=$(cd "$folder" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0r md5sum)
        folder_win=$(winepath -w "$folder" 2>/dev/null)
        if [ "$expected" = refused ]; then
            status=0
            run_line "\"$(winepath -w "$setup" 2>/dev/null)\" /S /D=$folder_win" >"$work/setup.log" 2>&1 ||
                status=$?
            [ $status -eq 2 ] || fail "an install into $name ended with status $status, not 2"
            [ "$(cd "$folder" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0r md5sum)" = "$before" ] ||
                fail "an install into $name changed it: $(files_in "$folder" | paste -sd ' ')"
            [ -z "$(uninstall_entry)" ] && [ ! -e "$shortcut" ] && [ ! -e "$installed" ] ||
                fail "a refused install into $name left an entry, a shortcut or an installed folder"
        else
            default_win=$installed_win default=$installed
            installed_win=$folder_win installed=$folder
            install_silently "/D=$folder_win"
            uninstall_in_place "$installed_win" "$installed" ||
                fail "the uninstall from $name failed with status $?: $(cat "$work/uninstall.log")"
            [ ! -e "$folder" ] && [ -z "$(installed_state)" ] ||
                fail "the uninstall from $name left $(installed_state | paste -sd ' ')"
            installed_win=$default_win installed=$default
        fi
        ok "an install into $name ($files): $expected"
    done

    # The uninstaller removes what the installer wrote, and nothing else: a file of the
    # player's in the installed folder, and one in a folder of the game's, stay, and so do
    # their folders; every installed file goes.
    install_silently
    echo "my notes" >"$installed/my notes.txt"
    echo "my licence" >"$installed/licenses/mine.txt"
    uninstall_in_place "$installed_win" "$installed" ||
        fail "the uninstall beside the player's files failed with status $?: $(cat "$work/uninstall.log")"
    [ "$(files_in "$installed")" = "$(printf '%s\n' licenses/mine.txt "my notes.txt")" ] ||
        fail "the uninstall beside the player's files left $(files_in "$installed" | paste -sd ' ') in $installed"
    [ -z "$(uninstall_entry)" ] && [ ! -e "$shortcut" ] ||
        fail "the uninstall beside the player's files left the entry or the shortcut"
    ok "the uninstall removes every installed file and keeps the player's own files and their folders"
    rm -rf "$installed"

    # The closes above stored records: the zip starts without one.
    wine reg delete 'HKCU\Software\BJ' /f >/dev/null 2>&1 || fail "wine reg delete failed"
    shortcut=
fi

# --- 1. the table ---------------------------------------------------------------------------

say "first start"
start_game
ok "the table opens, titled \"$(xdotool getwindowname "$table")\", green, ${client_w}x$client_h under its menu"

import -window root "$work/start.png"
empty=0
for slot in $(seq 14); do
    [ "$(card_in "$work/start.png" "$slot")" = no ] && empty=$((empty + 1))
done
[ $empty -eq 14 ] || fail "only $empty of the 14 card places show the zip's empty place (no.bmp)"
ok "the 14 card places show the zip's picture of an empty place"

# BET (432, 224, 89 x 24): a dark face under a white caption. A style that paints the
# system's light face instead leaves the caption unreadable.
stats=$(convert "$work/start.png" -crop "81x16+$((ox + 436))+$((oy + 228))" +repage \
    -colorspace Gray -format '%[fx:mean] %[fx:maxima]' info:)
face=${stats% *}
brightest=${stats#* }
awk -v f="$face" -v b="$brightest" 'BEGIN { exit !(f < 0.6 && b > 0.9) }' ||
    fail "BET is not dark with a white caption (mean brightness $face, brightest $brightest)"
ok "BET has its dark face and white caption (mean brightness $face)"

# --- 2. the deal ----------------------------------------------------------------------------

# Looked at: the stake field, which goes at BET, and the middle of the first four cards in
# the order they come: the dealer's first, the player's first, the dealer's second (face
# down), the player's second.
xdotool type --delay 40 100
pactl subscribe >"$work/sound-events.txt" 2>&1 &
subscriber=$!
pids+=("$subscriber")
"$watch" 3.5 "$(at 290 234)" "$(at 107 56)" "$(at 107 152)" "$(at 171 56)" "$(at 171 152)" \
    >"$work/deal.txt" &
watcher=$!
sleep 0.4
xdotool key alt+b
wait $watcher
sleep 0.3
kill $subscriber 2>/dev/null || true
wait $subscriber 2>/dev/null || true
if [ -n "$screenshot" ]; then
    import -window root "$work/hand.png"
    convert "$work/hand.png" -crop "$window_geometry" +repage -strip "$screenshot"
fi

# The change of each point: the first after the start. Its true moment lies in the span the
# watcher measured for it: after the last picture without it was asked for, by the time the
# first with it came. A card is on time when some moment in its span, against some moment
# in the stake field's span, lies within 50 ms of its due time, so that the watcher's own
# error never fails a card that came on time, whatever the load. The two spans together
# must be narrower than 50 ms, or a card 100 ms late could pass: then the reading says too
# little to count. (Each look is one request to the X server; the spans are a few
# milliseconds on a quiet machine, some ten with every core busy.)
deal=$(awk '
    /^start/ || /^end/ { if ($1 == "end") gap = $3; next }
    !($1 in seen) { before[$1] = $3; seen[$1] = $4 }
    END {
        if (!(0 in seen)) { print "BET took no effect: the stake field stayed"; exit 1 }
        bad = 0
        for (card = 1; card <= 4; ++card) {
            due = 500 * card
            if (!(card in seen)) { printf "card %d never came; ", card; bad = 1; continue }
            earliest = before[card] - seen[0]
            latest = seen[card] - before[0]
            printf "card %d at %.0f ms (%.0f to %.0f); ", card, seen[card] - seen[0], earliest, latest
            if (latest < due - 50 || earliest > due + 50) bad = 1
            if (latest - earliest >= 50) { printf "(not timed to 50 ms) "; bad = 1 }
        }
        printf "the widest span of a look %.1f ms\n", gap
        exit bad
    }' "$work/deal.txt") || fail "the deal is off the 500 ms grid, or could not be timed: $deal"
ok "BET by Alt+B deals on the 500 ms grid: $deal"
sounds=$(grep -c "'new' on sink-input" "$work/sound-events.txt" || true)
[ "$sounds" -ge 4 ] || fail "$sounds sounds reached the sound server during the deal, not 4"
ok "each card of the deal played its sound on the PulseAudio server ($sounds streams)"

# --- 3. HIT, STAND and the settlement -------------------------------------------------------

# HIT (328, 216) is not there after a blackjack.
hit=no
if [ "$(colour 340 228)" != 008000 ]; then
    xdotool key alt+h
    hit=yes
    sleep 0.4
fi
xdotool key alt+s
# NEXT (360, 216, 113 x 25) shows once the hand is settled; until then the point between
# HIT and STAND is green, or STAND's when it widens.
wait_colour 415 228 008000 || fail "STAND stayed"
wait_colour 415 228 '!008000' || fail "the hand was not settled within 10 s of STAND"
sleep 0.3
import -window root "$work/settled.png"

value_of() { # card picture name: A01 ... D13
    local rank=$((10#${1:1:2}))
    if [ $rank -eq 1 ]; then echo 11; elif [ $rank -ge 10 ]; then echo 10; else echo $rank; fi
}
# A hand's total, an ace counting 1 where 11 would take it over 21.
total_of() {
    local sum=0 aces=0 v
    for v in "$@"; do
        sum=$((sum + v))
        [ "$v" -eq 11 ] && aces=$((aces + 1))
    done
    while [ $sum -gt 21 ] && [ $aces -gt 0 ]; do
        sum=$((sum - 10))
        aces=$((aces - 1))
    done
    echo $sum
}
dealer=()
player=()
shown="dealer"
for slot in $(seq 14); do
    name=$(card_in "$work/settled.png" "$slot")
    [ "$slot" -eq 8 ] && shown+=", player"
    [ "$name" = no ] && continue
    shown+=" $name"
    [[ $name =~ ^[ABCD](0[1-9]|1[0-3])$ ]] || fail "card place $slot shows $name, not a card"
    if [ "$slot" -le 7 ]; then dealer+=("$(value_of "$name")"); else player+=("$(value_of "$name")"); fi
done
expected_player=2
[ $hit = yes ] && expected_player=3
[ ${#player[@]} -eq $expected_player ] ||
    fail "the player holds ${#player[@]} cards after $([ $hit = yes ] && echo HIT || echo no HIT): $shown"
player_total=$(total_of "${player[@]}")
dealer_total=$(total_of "${dealer[@]}")
# The dealer draws to 17 (and to seven cards at most): the total before its last card is
# under 17.
[ "$dealer_total" -ge 17 ] || [ ${#dealer[@]} -eq 7 ] ||
    fail "the dealer stood on $dealer_total: $shown"
[ ${#dealer[@]} -eq 2 ] || [ "$(total_of "${dealer[@]:0:${#dealer[@]}-1}")" -lt 17 ] ||
    fail "the dealer drew past 17: $shown"

# The rules in their order: blackjack, bust, seven and six cards, three sevens, dealer
# bust, higher total, lower total, draw. The bankroll gets back the stake times this.
back=1 result=DRAW
if [ $((player[0] + player[1])) -eq 21 ]; then back=3 result=BLACKJACK
elif [ "$player_total" -gt 21 ]; then back=0 result=LOSE
elif [ ${#player[@]} -eq 3 ] && [ "${player[*]}" = "7 7 7" ]; then back=3 result=3SEVEN
elif [ "$dealer_total" -gt 21 ] || [ "$player_total" -gt "$dealer_total" ]; then back=2 result=WIN
elif [ "$player_total" -lt "$dealer_total" ]; then back=0 result=LOSE
fi
money=$((500 - 100 + 100 * back))
wins=0 losses=0
case $result in BLACKJACK | 3SEVEN | WIN) wins=1 ;; LOSE) losses=1 ;; esac
ok "HIT ($hit) and STAND settle the hand: $shown; player $player_total, dealer $dealer_total: $result, bankroll $money"

# --- 4. the record written at the close -----------------------------------------------------

[ -z "$(registry)" ] || fail "a fresh prefix already holds a record: $(registry)"
close_game
time_a=$(record_value Time)
record_is "$money" "$wins" "$losses" "$time_a" ||
    fail "after the close the registry holds $(registry | paste -sd ' '), not Money $money, Win $wins, Lose $losses"
is_time_of_today "$time_a" || fail "the stored time \"$time_a\" is not a time of today in this locale"
ok "F10 closes the game and stores HKCU\\Software\\BJ: Money $money, Win $wins, Lose $losses, Time \"$time_a\", all REG_SZ"

# --- 5. the record dialog at the next start -------------------------------------------------

say "second start"
start_game
record_dialog played >/dev/null
close_game
# The bankroll of 500 is stored when it is at least the stored best.
if [ "$money" -le 500 ]; then
    time_b=$(record_value Time)
    record_is 500 0 0 "$time_b" && is_time_of_today "$time_b" ||
        fail "the record of $money was not replaced by the bankroll of 500: $(registry | paste -sd ' ')"
else
    record_is "$money" "$wins" "$losses" "$time_a" ||
        fail "the record of $money was not kept against a bankroll of 500: $(registry | paste -sd ' ')"
fi
ok "the second close stores the bankroll of 500 only when it is at least the best of $money"

store_record "$money" "$wins" "$losses" "$time_a"
start_game
record_dialog by-hand >/dev/null
close_game
same_region played by-hand all ||
    fail "the record dialog shows the game's own record otherwise than the same values stored by hand"
ok "the record dialog at the next start shows the stored record as it shows the same values stored by hand"

# --- 6. lower records are replaced, higher ones kept ----------------------------------------

store_record 123 7 9 "1/2/2003 4:05:06 AM"
start_game
record_dialog lower >/dev/null
close_game
for value in "${dialog_values[@]}"; do
    same_region by-hand lower "$value" &&
        fail "the record dialog shows the $value of another record unchanged"
done
ok "each of the four values shows in its own place in the record dialog"
time_c=$(record_value Time)
record_is 500 0 0 "$time_c" && is_time_of_today "$time_c" ||
    fail "a stored record of 123 was not replaced by the bankroll of 500: $(registry | paste -sd ' ')"
ok "a stored record of 123 is replaced by the bankroll of 500 (Win 0, Lose 0, \"$time_c\")"

store_record 99999 12 34 "5/6/2007 8:09:10 PM"
start_game
record_dialog higher >/dev/null
close_game
for value in "${dialog_values[@]}"; do
    same_region lower higher "$value" &&
        fail "the record dialog shows the $value of another record unchanged"
done
record_is 99999 12 34 "5/6/2007 8:09:10 PM" ||
    fail "a stored record of 99999 was not kept against a bankroll of 500: $(registry | paste -sd ' ')"
ok "a stored record of 99999 is kept against a bankroll of 500, all four values as they were"

# --- two copies closing at once --------------------------------------------------------------

# Copies at 500 and at 400 (a stake of 100 on the table) are closed together (closetables
# posts the close to the older, and 50 ms later to the younger), over a stored best of 100
# that is slow to read (2 MiB of blanks before it: its read takes longer than that gap, and
# far less than the 10 s a save waits for another's on a loaded machine).
# Unless one save waits for the other, both read 100 and both write, and the copy that
# writes last decides: the stake goes into the younger copy, then into the older, so that
# in one of the two rounds the lower bankroll would stay.
race_record() {
    {
        printf 'REGEDIT4\r\n\r\n[-HKEY_CURRENT_USER\\Software\\BJ]\r\n'
        printf '\r\n[HKEY_CURRENT_USER\\Software\\BJ\\Money]\r\n"Money"="'
        head -c 2097152 /dev/zero | tr '\0' ' '
        printf '100"\r\n'
    } >"$work/race.reg"
    wine reg import "$work/race.reg" >/dev/null 2>&1 || fail "wine reg import of the slow record failed"
}
# A stake of 100 on the table of the copy in front; staked is the bankroll it closes with.
stake_in_play() {
    xdotool type --delay 40 100
    local empty_place
    empty_place=$(colour 171 152)
    xdotool key alt+b
    wait_colour 171 152 "!$empty_place" || fail "the copy with the stake dealt no fourth card"
    # The hand is in play once HIT shows (340, 228), or, on 21 with the first two cards, STAND
    # alone, centred where NEXT sits (415, 228): a blackjack is settled by STAND like any hand.
    # The copy closes with the stake out, 400.
    staked=
    for _ in $(seq 200); do
        if [ "$(colour 340 228)" != 008000 ] || [ "$(colour 415 228)" != 008000 ]; then
            staked=400
            return 0
        fi
        sleep 0.05
    done
    fail "neither HIT nor STAND showed within 10 s of the deal"
}
for staked_copy in second first; do
    race_record
    say "two copies closing at once, the stake in the $staked_copy"
    launch_game
    wait_for_table
    first_table=$table first_pid=$game_pid
    [ $staked_copy = second ] || stake_in_play
    launch_game
    wait_for_table "$first_table"
    second_pid=$game_pid
    [ $staked_copy = first ] || stake_in_play
    best=$((staked > 500 ? staked : 500))
    wine "$work/closetables.exe" "$caption" 50 >"$work/closetables.log" 2>&1 ||
        fail "closetables found no table to close: $(cat "$work/closetables.log")"
    for game_pid in "$first_pid" "$second_pid"; do wait_exit; done
    [ "$(record_value Money)" = "$best" ] ||
        fail "copies at 500 and $staked closing at once (the stake in the $staked_copy) stored Money $(record_value Money | cut -c1-20), not $best"
done
ok "two copies closing at once over a record slow to read keep the higher bankroll, whichever closes first"

# --- a stored value of another type ---------------------------------------------------------

# A value of any type but a string where the record keeps a string: the record dialog's read
# at start-up and the save at the close refuse it with the error box, which names the value
# ("'Money' のﾃﾞｰﾀ型が不正です", the same box for every type); the refused close leaves the
# table, the next one tries again and ends the game, and the record stays as it was. The
# value is read by its registry type: binary data of a number's digits ("58 02 00 00", 600)
# is no string either.
# (Wine's reg query shows a QWORD's value as "(null)": only the types are compared.)
bad_types=("REG_DWORD 600" "REG_BINARY 58020000" "REG_QWORD 600" "REG_MULTI_SZ 600"
    "REG_NONE 58020000")
for entry in "${bad_types[@]}"; do
    read -r type data <<<"$entry"
    store_record 600 1 0 "5/6/2007 8:09:10 PM"
    wine reg add 'HKCU\Software\BJ\Money' /v Money /t "$type" /d "$data" /f >/dev/null 2>&1 ||
        fail "wine reg add of a $type failed"
    typed_record=$(registry)
    [[ $typed_record == *"Money|Money|$type|"* ]] || fail "the $type was not stored: $typed_record"
    launch_game
    error_box "money-$type-at-start"
    wait_for_table
    end_game
    error_box "money-$type-at-close"
    wait_colour 4 4 008000 || fail "the table went at a close whose save was refused ($type)"
    end_game
    error_box "money-$type-at-second-close"
    wait_exit
    [ "$(registry)" = "$typed_record" ] ||
        fail "a refused save changed a record with a $type: $(registry | paste -sd ' ')"
    for moment in at-start at-close; do
        cmp -s "$work/box-money-REG_DWORD-$moment" "$work/box-money-$type-$moment" ||
            fail "the error box $moment for a $type is not the one for a DWORD (bad data type)"
    done
done
ok "a REG_DWORD, REG_BINARY, REG_QWORD, REG_MULTI_SZ or REG_NONE where a string belongs: an error box at start, the close refused once, the record kept"

# REG_EXPAND_SZ is a string: read as stored, not expanded, and kept against a lower bankroll.
store_record 600 1 0 "5/6/2007 8:09:10 PM"
wine reg add 'HKCU\Software\BJ\Money' /v Money /t REG_EXPAND_SZ /d 99999 /f >/dev/null 2>&1 ||
    fail "wine reg add of a REG_EXPAND_SZ failed"
expand_record=$(registry)
start_game
close_game
[ "$(registry)" = "$expand_record" ] ||
    fail "a REG_EXPAND_SZ of 99999 was not kept against a bankroll of 500: $(registry | paste -sd ' ')"
ok "a REG_EXPAND_SZ Money of 99999 reads as a string and is kept against a bankroll of 500"

store_record 600 1 0 "5/6/2007 8:09:10 PM"
wine reg add 'HKCU\Software\BJ\Win' /v Win /t REG_DWORD /d 1 /f >/dev/null 2>&1 ||
    fail "wine reg add failed"
launch_game
error_box win-at-start
wait_for_table
close_game
cmp -s "$work/box-money-REG_DWORD-at-start" "$work/box-win-at-start" &&
    fail "the error box for a DWORD in Win is the one for Money: it does not name the value"
ok "the error box names the value: a DWORD in Win gives another box than one in Money"

# --- the time's end in the record dialog ----------------------------------------------------

# The longest English times differ only in their last letters: the dialog is wide enough for
# them, or both would look the same.
store_record 600 1 0 "12/28/2026 10:55:48 AM"
start_game
record_dialog morning >/dev/null
close_game
store_record 600 1 0 "12/28/2026 10:55:48 PM"
start_game
record_dialog evening >/dev/null
close_game
same_region morning evening time &&
    fail "the record dialog cuts the end of \"12/28/2026 10:55:48 PM\": AM and PM look the same"
ok "the record dialog shows the whole of \"12/28/2026 10:55:48 PM\""

say "done"
echo "$passed passed, 0 failed"
