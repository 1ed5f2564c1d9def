#!/bin/sh
# Installs the build into a temporary staging folder, as a package build does, checks that
# every file lands where the desktop looks for it, and starts the installed game the way
# its menu entry does, from another folder: the game must end up running in the folder that
# holds its card pictures and sounds, since it opens them by bare name.
#
# usage: check_install.sh BUILD_DIR APP_ID
set -eu
build=$1
id=$2

stage=$(mktemp -d)
pid=
cleanup() {
    [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    rm -rf "$stage"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

DESTDIR=$stage/root cmake --install "$build" --prefix /usr >"$stage/install.log" 2>&1 ||
    { cat "$stage/install.log" >&2; fail "cmake --install failed"; }
root=$stage/root/usr

# --- The layout -------------------------------------------------------------------------
# Debian's layout for games: the command in games/, the program in lib/games/, the data in
# share/games/.
for f in games/blackjack lib/games/blackjack/blackjack; do
    [ -f "$root/$f" ] && [ -x "$root/$f" ] || fail "$f is not an installed program"
done
data=$root/share/games/blackjack
faces=
for suit in A B C D; do
    for rank in 01 02 03 04 05 06 07 08 09 10 11 12 13; do
        faces="$faces $suit$rank"
    done
done
for density in "" @2x @3x; do
    for name in no closed $faces; do
        [ -s "$data/$name$density.bmp" ] || fail "picture $name$density.bmp is not installed"
    done
done
for f in hit.wav win.wav lose.wav icons/blackjack-16.png icons/blackjack-32.png \
    icons/blackjack-48.png icons/blackjack-64.png; do
    [ -s "$data/$f" ] || fail "$f is not installed"
done

desktop=$root/share/applications/$id.desktop
metainfo=$root/share/metainfo/$id.metainfo.xml
[ -f "$desktop" ] || fail "no desktop entry at share/applications/$id.desktop"
[ -f "$metainfo" ] || fail "no metadata at share/metainfo/$id.metainfo.xml"

# Each hicolor icon is a PNG of the size its folder names.
for size in 16 32 48 64 128 256; do
    png=$root/share/icons/hicolor/${size}x${size}/apps/$id.png
    [ -s "$png" ] || fail "no ${size}x${size} application icon"
    set -- $(od -An -tu1 -j12 -N12 "$png")
    [ "$1 $2 $3 $4" = "73 72 68 82" ] || fail "${size}x${size} icon is not a PNG"
    width=$((($5 << 24) | ($6 << 16) | ($7 << 8) | $8))
    height=$((($9 << 24) | (${10} << 16) | (${11} << 8) | ${12}))
    [ "$width $height" = "$size $size" ] || fail "${size}x${size} icon is ${width}x${height}"
done
grep -q '<svg' "$root/share/icons/hicolor/scalable/apps/$id.svg" || fail "no scalable icon"

# The three files name each other: the entry's icon and the metadata's launchable.
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry does not name the icon $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the metadata does not launch $id.desktop"
# No address of the reserved example domains, which software centres would try to reach.
! grep -nE '(https?://|@)([^/<" ]*\.)?example\.(org|com|net)' "$metainfo" ||
    fail "the metadata names a placeholder address"
if command -v appstreamcli >/dev/null; then
    appstreamcli validate-tree --no-net "$stage/root" >"$stage/tree.log" 2>&1 ||
        { cat "$stage/tree.log" >&2; fail "the installed metadata does not validate"; }
fi
command=$(sed -n 's/^Exec=//p' "$desktop")
[ -x "$root/games/${command%% *}" ] || fail "Exec=$command is not an installed program"

# The manual pages in English and Japanese, the copyright file and the changelog.
for f in share/man/man6/blackjack.6.gz share/man/ja/man6/blackjack.6.gz \
    share/doc/blackjack/copyright share/doc/blackjack/changelog.gz; do
    [ -s "$root/$f" ] || fail "$f is not installed"
done
for page in share/man/man6/blackjack.6.gz share/man/ja/man6/blackjack.6.gz; do
    gzip -t "$root/$page" || fail "$page is not a gzip file"
    zcat "$root/$page" | grep -q '^\.SH ' || fail "$page is not a manual page"
done
head -n 1 "$root/share/doc/blackjack/copyright" |
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in Debian's machine-readable format"

# --- Starting the installed game from elsewhere -----------------------------------------
expected_dir=$(cd "$data" && pwd -P)
expected_program=$(cd "$root/lib/games/blackjack" && pwd -P)/blackjack
elsewhere=$stage/elsewhere
mkdir -p "$elsewhere" "$stage/home"
ln -s "$root/games/blackjack" "$elsewhere/blackjack-link"

# Starts the game with its own home and configuration folders, no display and no sound
# server, waits until the launcher has handed over to the program, checks where it runs,
# gives it a moment to finish its start-up and closes it.
check_start() {
    how=$1
    shift
    (cd "$elsewhere" && exec env HOME="$stage/home" XDG_CONFIG_HOME="$stage/home/.config" \
        QT_QPA_PLATFORM=offscreen PULSE_SERVER="unix:$stage/no-sound-server" \
        PATH="$root/games:$PATH" "$@") >"$stage/game.log" 2>&1 &
    pid=$!
    tries=0
    while [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" != "$expected_program" ]; do
        if ! kill -0 "$pid" 2>/dev/null; then
            rc=0
            wait "$pid" || rc=$?
            pid=
            cat "$stage/game.log" >&2
            fail "$how: ended with status $rc before the game started"
        fi
        tries=$((tries + 1))
        [ $tries -le 200 ] || fail "$how: the game did not start within 20 s"
        sleep 0.1
    done
    cwd=$(readlink "/proc/$pid/cwd")
    [ "$cwd" = "$expected_dir" ] || fail "$how: the game runs in $cwd, not in $expected_dir"
    sleep 1
    kill -0 "$pid" 2>/dev/null || {
        cat "$stage/game.log" >&2
        fail "$how: the game ended during its start-up"
    }
    { kill "$pid" && wait "$pid"; } 2>/dev/null || true
    pid=
    echo "ok: $how"
}

check_start "the desktop entry's command" sh -c "exec $command"
check_start "a link to the launcher" ./blackjack-link

# The program itself started from a folder without its pictures and sounds (by full path,
# or restored by the session manager): it takes them from its installed data folder. A box
# saying a picture cannot be opened would hold its start-up before it takes SIGTERM, and
# be written to standard error when the signal closes it.
(cd "$elsewhere" && exec env HOME="$stage/home" XDG_CONFIG_HOME="$stage/home/.config" \
    QT_QPA_PLATFORM=offscreen PULSE_SERVER="unix:$stage/no-sound-server" \
    "$expected_program") >"$stage/game.log" 2>&1 &
pid=$!
tries=0
# SIGTERM (15) caught: the game's event loop runs.
until [ $(($(printf '%d' "0x$(sed -n 's/^SigCgt:[[:space:]]*//p' "/proc/$pid/status" \
    2>/dev/null || echo 0)") >> 14 & 1)) -eq 1 ]; do
    kill -0 "$pid" 2>/dev/null || { cat "$stage/game.log" >&2; fail "the program ended at start"; }
    tries=$((tries + 1))
    [ $tries -le 200 ] || { cat "$stage/game.log" >&2; fail "the program started from $elsewhere did not reach its table within 20 s"; }
    sleep 0.1
done
kill "$pid"
rc=0
wait "$pid" || rc=$?
pid=
[ $rc -eq 0 ] || fail "the program started from $elsewhere ended with status $rc"
! grep -n 'blackjack: ' "$stage/game.log" ||
    fail "the program started from $elsewhere misses its pictures or sounds"
echo "ok: the program itself, from a folder without its pictures"
