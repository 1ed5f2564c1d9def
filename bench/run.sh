#!/usr/bin/env bash
# Measures the game against a bare Qt window on this machine, in one run:
#   1. start-up: process start to the first painted frame, against baselines run in the
#      same rounds (the bare window; the bare window showing one line of Japanese text in
#      the game's face; and, for reference, the bare window showing every text of the
#      table's first frame in the game's face and sizes): RUNS rounds, min / median / max of
#      each, and the ratios taken within each round (the machine's load shifts a whole
#      round, and cancels out of its ratio)
#   2. memory: peak resident set after start-up, and over 1000 hands
#   3. idle cost: CPU time of 10 s idling at the betting, deciding and result phases
#   4. card schedule: when each card of the deal and of the dealer's reveal shows, against
#      its due time
#   5. the game rules' own cost, and the advisor's (Google Benchmark)
# Builds in its own folder (Release), runs everything on a private Xvfb display with a
# private PulseAudio server (null sink) when PulseAudio is installed, in scratch folders,
# and prints each figure with its baseline, ratio and target.
#
# Environment: BUILD_DIR (default build-bench), RUNS (start-up runs, default 31),
# HANDS (memory hands, default 1000), SCHEDULE_HANDS (per sound setting, default 10).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
runs=${RUNS:-31}
hands=${HANDS:-1000}
schedule_hands=${SCHEDULE_HANDS:-10}

bash "$root/scripts/setup-debian.sh" --test
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBJ_BUILD_TESTS=OFF \
    -DBJ_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target bench_launch bench_bare_window bench_game bench_hands \
    bench_rules bench_sound bench_startup_steps bench_statswindow generate_assets

bin=$build/bench
results=$build/bench-results
mkdir -p "$results"
raw=$results/raw.txt
summary=$results/summary.txt
: >"$raw"

scratch=$(mktemp -d -t bj-bench.XXXXXX)
xvfb_pid=
pulse_pid=
keepalive_pid=
cleanup() {
    [ -n "$keepalive_pid" ] && kill "$keepalive_pid" 2>/dev/null || true
    [ -n "$pulse_pid" ] && kill "$pulse_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

# Nothing of the player's own: private home, configuration and runtime folders.
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config
export XDG_RUNTIME_DIR=$scratch/runtime
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

# A private X display, on a number well away from the usual ones.
display=
for n in $(seq 64 127); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { display=$n; break; }
done
[ -n "$display" ] || { echo "no free X display number" >&2; exit 1; }
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -S "/tmp/.X11-unix/X$display" ] && break
    sleep 0.05
done
[ -S "/tmp/.X11-unix/X$display" ] || { echo "Xvfb did not start" >&2; cat "$scratch/xvfb.log" >&2; exit 1; }
export DISPLAY=:$display

# A private sound server with a null sink, so that sounds play (to nowhere) as on a desktop.
sound="none (no PulseAudio server: sounds play nothing)"
if command -v pulseaudio >/dev/null; then
    mkdir -p "$scratch/pulse"
    PULSE_RUNTIME_PATH=$scratch/pulse PULSE_STATE_PATH=$scratch/pulse \
        pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit \
        --load=module-null-sink \
        --load="module-native-protocol-unix socket=$scratch/pulse/native auth-anonymous=1" \
        >"$scratch/pulse.log" 2>&1 &
    pulse_pid=$!
    for _ in $(seq 100); do
        [ -S "$scratch/pulse/native" ] && break
        sleep 0.05
    done
    if [ -S "$scratch/pulse/native" ]; then
        export PULSE_SERVER=unix:$scratch/pulse/native
        sound="PulseAudio $(pulseaudio --version | awk '{print $2}'), null sink"
        command -v pacat >/dev/null && sound="$sound kept running by a silent 10 ms stream"
    fi
fi
# An idle null sink renders in two-second blocks, so a new stream's last sample is only
# played out (and a synchronous sound only returns) up to two seconds later. A sound card's
# sink keeps time with the card; keeping a silent low-latency stream playing makes the null
# sink do the same. It costs the server some CPU, so it runs only once start-up has been
# measured.
start_keepalive() {
    [ -n "${PULSE_SERVER:-}" ] && command -v pacat >/dev/null || return 0
    pacat --playback --latency-msec=10 --raw --format=s16le --rate=44100 --channels=1 \
        /dev/zero >"$scratch/pacat.log" 2>&1 &
    keepalive_pid=$!
    sleep 0.5
}

# Asset folders: the game's own, one with a 1 ms silent hit.wav, one without hit.wav.
tiny_wave() { # 44 samples of silence, 16-bit mono, 44100 Hz
    printf 'RIFF\x7c\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00'
    printf '\x44\xac\x00\x00\x88\x58\x01\x00\x02\x00\x10\x00data\x58\x00\x00\x00'
    head -c 88 /dev/zero
}
for setting in game tiny nohit; do
    mkdir -p "$scratch/assets-$setting"
    cp -r "$build/assets/." "$scratch/assets-$setting/"
done
tiny_wave >"$scratch/assets-tiny/hit.wav"
rm "$scratch/assets-nohit/hit.wav"

# key=value lines of a program's output.
get() { sed -n "s/^$1=//p" "$2" | tail -n1; }
median() { sort -g | awk '{a[NR]=$1} END {if (NR == 0) print "nan"; else if (NR % 2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b == 0) print "inf"; else printf "%.2f", a / b}'; }
fmt() { awk -v a="$1" 'BEGIN {printf "%.1f", a}'; }
# min / median / max of the numbers on standard input, with the given printf format.
spread3() {
    sort -g | awk -v f="$1" '{a[NR]=$1} END {
        if (NR == 0) { print "nan"; exit }
        m = NR % 2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2
        printf f " / " f " / " f, a[1], m, a[NR]}'
}
# The ratio of two files' numbers line by line: one figure of each round over its baseline.
per_round() { paste "$1" "$2" | awk '{if ($2 > 0) printf "%.3f\n", $1 / $2}'; }
le() { awk -v a="$1" -v b="$2" 'BEGIN {exit !(a <= b)}'; }
verdict() { if le "$1" "$2"; then echo met; else echo "NOT met"; fi; }

# Runs a program from a folder with a mode, output to a file (and to the raw log).
run() { # folder mode out program [args...]
    local dir=$1 mode=$2 out=$3
    shift 3
    (cd "$dir" && BJ_BENCH_MODE=$mode "$bin/bench_launch" "$@") >"$out" 2>"$out.err" || {
        echo "failed: $* (mode $mode)" >&2
        cat "$out" "$out.err" >&2
        kill -0 "$xvfb_pid" 2>/dev/null || echo "(the Xvfb display $DISPLAY is gone)" >&2
        exit 1
    }
    { echo "# $mode: $*"; cat "$out"; } >>"$raw"
}

echo
echo "== Machine"
machine="$(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -n1), $(nproc) CPUs, $(awk '/MemTotal/ {printf "%.0f GB", $2/1048576}' /proc/meminfo), Linux $(uname -r)"
qt="Qt $(dpkg-query -W -f='${Version}' libqt6core6 2>/dev/null | cut -d+ -f1)"
echo "$machine; $qt; display Xvfb $DISPLAY (xcb, 24-bit); sound $sound"

# --- 1 and 2: start-up time and memory ------------------------------------------------
echo
echo "== Start-up ($runs runs each, interleaved, after one warm-up run each)"
run "$scratch/assets-game" startup "$scratch/out" "$bin/bench_game"
width=$(get window_width "$scratch/out" | cut -d. -f1)
height=$(get window_height "$scratch/out" | cut -d. -f1)
run "$scratch" startup "$scratch/out" "$bin/bench_bare_window" "$width" "$height"
: >"$scratch/game_ms"
: >"$scratch/bare_ms"
: >"$scratch/game_kb"
: >"$scratch/bare_kb"
: >"$scratch/steps"
: >"$scratch/game_main"
: >"$scratch/bare_main"
: >"$scratch/text_ms"
: >"$scratch/text_kb"
: >"$scratch/table_ms"
for _ in $(seq "$runs"); do
    run "$scratch/assets-game" startup "$scratch/out" "$bin/bench_game"
    get startup_ms "$scratch/out" >>"$scratch/game_ms"
    get startup_main_ms "$scratch/out" >>"$scratch/game_main"
    get startup_hwm_kb "$scratch/out" >>"$scratch/game_kb"
    run "$scratch" startup "$scratch/out" "$bin/bench_bare_window" "$width" "$height"
    get startup_ms "$scratch/out" >>"$scratch/bare_ms"
    get startup_main_ms "$scratch/out" >>"$scratch/bare_main"
    get startup_hwm_kb "$scratch/out" >>"$scratch/bare_kb"
    run "$scratch" startup "$scratch/out" "$bin/bench_bare_window" "$width" "$height" text
    get startup_ms "$scratch/out" >>"$scratch/text_ms"
    get startup_hwm_kb "$scratch/out" >>"$scratch/text_kb"
    run "$scratch" startup "$scratch/out" "$bin/bench_bare_window" "$width" "$height" tabletext
    get startup_ms "$scratch/out" >>"$scratch/table_ms"
done
for _ in $(seq 11); do
    run "$scratch/assets-game" startup "$scratch/out" "$bin/bench_startup_steps"
    cat "$scratch/out" >>"$scratch/steps"
done
per_round "$scratch/game_ms" "$scratch/bare_ms" >"$scratch/ratio_bare"
per_round "$scratch/game_ms" "$scratch/text_ms" >"$scratch/ratio_text"
per_round "$scratch/text_ms" "$scratch/bare_ms" >"$scratch/ratio_text_bare"
per_round "$scratch/game_ms" "$scratch/table_ms" >"$scratch/ratio_table"
{
    echo "# per-round ratios: game/bare, game/text, text/bare, game/table text"
    paste "$scratch/ratio_bare" "$scratch/ratio_text" "$scratch/ratio_text_bare" \
        "$scratch/ratio_table"
} >>"$raw"
ratio_text_bare=$(median <"$scratch/ratio_text_bare")
game_ms=$(median <"$scratch/game_ms")
bare_ms=$(median <"$scratch/bare_ms")
game_kb=$(median <"$scratch/game_kb")
bare_kb=$(median <"$scratch/bare_kb")
text_ms=$(median <"$scratch/text_ms")
text_kb=$(median <"$scratch/text_kb")
echo "game:        $(tr '\n' ' ' <"$scratch/game_ms")"
echo "bare window: $(tr '\n' ' ' <"$scratch/bare_ms")"
echo "bare window with one line of text: $(tr '\n' ' ' <"$scratch/text_ms")"
echo "bare window with the table's texts: $(tr '\n' ' ' <"$scratch/table_ms")"
echo "min / median / max, ms: game $(spread3 %.1f <"$scratch/game_ms"); bare window" \
    "$(spread3 %.1f <"$scratch/bare_ms"); with text $(spread3 %.1f <"$scratch/text_ms");" \
    "with the table's texts $(spread3 %.1f <"$scratch/table_ms")"
echo "ratios within each round, min / median / max: game / bare window" \
    "$(spread3 %.2f <"$scratch/ratio_bare"); game / with text $(spread3 %.2f <"$scratch/ratio_text");" \
    "game / with the table's texts $(spread3 %.2f <"$scratch/ratio_table")"
echo "game's start-up step by step, median ms from exec (bench_startup_steps):"
for step in main qapplication fonts_mapped first_font form1 form2 form3 show first_frame; do
    printf '  %-13s %6.1f\n' "$step" "$(sed -n "s/^step_${step}_ms=//p" "$scratch/steps" | median)"
done

start_keepalive

echo
echo "== Memory over $hands hands (test clock, 1 ms hit.wav)"
(cd "$scratch/assets-tiny" && BJ_BENCH_HANDS=$hands "$bin/bench_hands") >"$scratch/hands" \
    2>"$scratch/hands.err" || { cat "$scratch/hands" "$scratch/hands.err" >&2; exit 1; }
{ echo "# hands"; cat "$scratch/hands"; } >>"$raw"
grep -E '_rss_kb' "$scratch/hands" | sed 's/_rss_kb=/ /; s/^hands_//; s/\.000$//' | tr '\n' ' ' |
    sed 's/^/RSS KB by hand: /'
echo
hands_start_rss=$(get hands_start_rss_kb "$scratch/hands")
# Growth is counted over the second half of the run, from hand 500 (hand 10 in short
# runs): the first hands warm the caches (glyphs, style pixmaps, the sound client), and a
# leak shows as steady growth after that.
growth_from=500
hands_100_rss=$(get hands_500_rss_kb "$scratch/hands")
if [ -z "$hands_100_rss" ]; then
    growth_from=10
    hands_100_rss=$(get hands_10_rss_kb "$scratch/hands")
fi
hands_end_rss=$(get hands_end_rss_kb "$scratch/hands")
hands_end_hwm=$(get hands_end_hwm_kb "$scratch/hands")
growth_kb=$(awk -v a="$hands_end_rss" -v b="$hands_100_rss" 'BEGIN {print a - b}')

# --- 3: idle cost ---------------------------------------------------------------------
echo
echo "== Idle cost (10 s each)"
run "$scratch/assets-game" idle "$scratch/idle_game" "$bin/bench_game"
run "$scratch" idle "$scratch/idle_bare" "$bin/bench_bare_window" "$width" "$height"
grep -E 'idle_|settled_' "$scratch/idle_game" "$scratch/idle_bare" | sed "s|$scratch/||"
idle_bare=$(get idle_bare_cpu_ms "$scratch/idle_bare")
settled_game=$(get settled_hwm_kb "$scratch/idle_game")
settled_bare=$(get settled_hwm_kb "$scratch/idle_bare")
idle_betting=$(get idle_betting_cpu_ms "$scratch/idle_game")
idle_deciding=$(get idle_deciding_cpu_ms "$scratch/idle_game")
idle_result=$(get idle_result_cpu_ms "$scratch/idle_game")

# --- 4: card schedule -----------------------------------------------------------------
echo
echo "== Card schedule ($schedule_hands hands per sound setting, system clock)"
export BJ_BENCH_HANDS=$schedule_hands
for setting in tiny nohit game; do
    run "$scratch/assets-$setting" schedule \
        "$scratch/schedule_$setting" "$bin/bench_game"
    echo "-- hit.wav: $setting"
    grep '^schedule_' "$scratch/schedule_$setting"
done
echo "-- how long the synchronous sound holds the program (bench_sound):"
(cd "$scratch/assets-tiny" && "$bin/bench_sound" hit.wav) | sed 's/hit_wav/1ms_wav/' | tee "$scratch/sound"
(cd "$scratch/assets-game" && "$bin/bench_sound" hit.wav) | tee -a "$scratch/sound"
echo "-- the first sound with no sound server, library load and failed connect included ($runs processes):"
mkdir -p "$scratch/runtime-empty"
chmod 700 "$scratch/runtime-empty"
for _ in $(seq "$runs"); do
    (cd "$scratch/assets-game" && XDG_RUNTIME_DIR=$scratch/runtime-empty \
        PULSE_SERVER=unix:$scratch/no-sound-server "$bin/bench_sound" --first hit.wav)
done | sed -n 's/^sound_first_hit_wav_ms=//p' >"$scratch/sound_noserver"
{ echo "# the first sound with no server, ms"; cat "$scratch/sound_noserver"; } >>"$raw"
noserver_ms=$(median <"$scratch/sound_noserver")
echo "median $(fmt "$noserver_ms") ms, worst $(sort -g "$scratch/sound_noserver" | tail -n1) ms"
echo "-- the bare window's own precise Qt timers, same schedule:"
run "$scratch" schedule "$scratch/schedule_bare" "$bin/bench_bare_window" "$width" "$height"
grep '^schedule_' "$scratch/schedule_bare"
sched() { get "schedule_$2" "$scratch/schedule_$1"; }
spread() { # file-setting key: median / p95 / worst
    echo "$(fmt "$(sched "$1" "$2_median_ms")") / $(fmt "$(sched "$1" "$2_p95_ms")") / $(fmt "$(sched "$1" "$2_worst_ms")")"
}
abs() { awk -v a="$1" 'BEGIN {print (a < 0 ? -a : a)}'; }

# --- 5: the rules ---------------------------------------------------------------------
echo
echo "== Game rules (Google Benchmark)"
"$bin/bench_rules" --benchmark_min_time=0.2 2>/dev/null | tee "$scratch/rules" | grep '^BM_'
"$bin/bench_statswindow" 2>/dev/null | grep '^BM_'
{ echo "# rules"; cat "$scratch/rules"; } >>"$raw"
hand_ns=$(awk '$1 == "BM_WholeHand" {print $2}' "$scratch/rules")
advise_us=$(awk '$1 == "BM_AdviseDecision" {print $2}' "$scratch/rules")
best_hands=$(awk '$1 == "BM_BestPlayHands" {for (i = 1; i <= NF; ++i) if ($i ~ /items_per_second=/) {sub(/items_per_second=/, "", $i); print $i}}' "$scratch/rules")

# --- Summary --------------------------------------------------------------------------
mb() { awk -v a="$1" 'BEGIN {printf "%.1f", a / 1024}'; }
{
    echo "Machine: $machine; $qt"
    echo "Display: Xvfb $DISPLAY (the xcb platform, both programs); sound: $sound"
    echo
    row() { printf '%-44s %18s %18s %6s  %-12s %s\n' "$@"; }
    row figure game baseline ratio target result
    # The start-up against one baseline: the median of the ratios within each round (not the
    # ratio of the medians), then the spread of the times and of those ratios.
    startup_rows() { # title baseline-ms-file ratio-file target
        local base ratio_median
        base=$(median <"$2")
        ratio_median=$(median <"$3")
        if [ "$4" = reference ]; then
            row "$1" "$(fmt "$game_ms")" "$(fmt "$base")" "$(printf %.2f "$ratio_median")" \
                "(reference)" ""
        else
            row "$1" "$(fmt "$game_ms")" "$(fmt "$base")" "$(printf %.2f "$ratio_median")" \
                "<= $4 x" "$(verdict "$ratio_median" "$4")"
        fi
        row "  min / median / max, ms" "$(spread3 %.1f <"$scratch/game_ms")" \
            "$(spread3 %.1f <"$2")" "" "" ""
        row "  ratio within a round, min / median / max" "$(spread3 %.2f <"$3")" "" "" "" ""
    }
    startup_rows "start-up to first frame, median ms" "$scratch/bare_ms" "$scratch/ratio_bare" 1.25
    row "  of which exec to main, median ms" "$(fmt "$(median <"$scratch/game_main")")" \
        "$(fmt "$(median <"$scratch/bare_main")")" "" "" ""
    startup_rows "start-up against the bare window with text" "$scratch/text_ms" \
        "$scratch/ratio_text" 1.15
    row "  the text's own cost: with text / bare" "$(fmt "$text_ms")" "$(fmt "$bare_ms")" \
        "$(printf %.2f "$ratio_text_bare")" "" ""
    startup_rows "start-up against the table's texts alone" "$scratch/table_ms" \
        "$scratch/ratio_table" reference
    row "peak RSS at the first frame, median MB" "$(mb "$game_kb")" "$(mb "$bare_kb")" \
        "$(ratio "$game_kb" "$bare_kb")" "<= 1.5 x" "$(verdict "$(ratio "$game_kb" "$bare_kb")" 1.5)"
    row "  bare window + 1 line of text (reference)" "$(mb "$text_kb")" "$(mb "$bare_kb")" \
        "$(ratio "$text_kb" "$bare_kb")" "" ""
    row "peak RSS 1 s after the first frame, MB" "$(mb "$settled_game")" "$(mb "$settled_bare")" \
        "$(ratio "$settled_game" "$settled_bare")" "<= 1.5 x" \
        "$(verdict "$(ratio "$settled_game" "$settled_bare")" 1.5)"
    row "peak RSS after $hands hands, MB" "$(mb "$hands_end_hwm")" "$(mb "$bare_kb")" \
        "$(ratio "$hands_end_hwm" "$bare_kb")" "<= 1.5 x" \
        "$(verdict "$(ratio "$hands_end_hwm" "$bare_kb")" 1.5)"
    row "RSS growth from hand $growth_from to $hands, KB" "$growth_kb" "" "" "none (<=256)" \
        "$(verdict "$growth_kb" 256)"
    for phase in betting deciding result; do
        value=$(get "idle_${phase}_cpu_ms" "$scratch/idle_game")
        row "CPU over 10 s idle, $phase phase, ms" "$(fmt "$value")" "$(fmt "$idle_bare")" \
            "$(ratio "$value" "$idle_bare")" "< 20 ms" "$(verdict "$value" 19.999)"
    done
    row "card shown after its due time, ms:" "median/p95/worst" "bare timers" "" "" ""
    for setting in tiny nohit game; do
        case $setting in
        tiny) label="1 ms hit.wav" ;;
        nohit) label="no hit.wav" ;;
        game) label="the game's hit.wav" ;;
        esac
        worst=$(sched $setting cards_visible_worst_ms)
        row "  $label: visible" "$(spread $setting cards_visible)" \
            "$(spread bare bare_visible)" "" "within 5 ms" "$(verdict "$(abs "$worst")" 5)"
        row "  $label: picture replaced" "$(spread $setting cards_changed)" \
            "$(spread bare bare_changed)" "" "" ""
        row "  $label: cards measured (missing)" \
            "$(sched $setting cards_count | cut -d. -f1) ($(sched $setting cards_missing | cut -d. -f1))" \
            "$(sched bare bare_count | cut -d. -f1) ($(sched bare bare_missing | cut -d. -f1))" "" "" ""
    done
    row "synchronous 1 ms sound holds, median ms" \
        "$(fmt "$(get sound_sync_1ms_wav_median_ms "$scratch/sound")")" "" "" "" ""
    row "synchronous hit.wav holds, median ms" \
        "$(fmt "$(get sound_sync_hit_wav_median_ms "$scratch/sound")")" "" "" "" ""
    row "first sound with no server, median ms" "$(fmt "$noserver_ms")" "" "" "<= 10 ms" \
        "$(verdict "$noserver_ms" 10)"
    row "rules of a whole hand (deal to booking), ns" "$hand_ns" "" "" "negligible" ""
    row "advisor's odds of a decision, us" "$advise_us" "" "" "<= 1000" "$(verdict "$advise_us" 1000)"
    row "hands played by its moves, per second" "$best_hands" "" "" "(reference)" ""
} >"$summary"

echo
echo "== Summary (also in $summary; every reading in $raw)"
cat "$summary"
