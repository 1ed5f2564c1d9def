#!/usr/bin/env bash
# Builds everything and runs every check, headless, in stages; `scripts/test.sh --stages`
# prints them, each with what it does and when it runs (the list below, `stage_list`, is
# the only one: the documents point here).
# First the packages the stages need are installed, as a step of its own; then the format
# check; after it the stages that do not wait on each other run at the same time. The two
# stages that measure wall-clock time need a quiet machine, so they run after all the
# others, beside each other: both mostly wait on the clock; orca follows realtime.
# Each stage writes its own log (LOG_DIR/<stage>.log) and prints its wall time as it ends;
# a failed stage prints its name and the last lines of its log, and fails the run. At the
# end come the wall time of every stage, the name and last lines of every test that failed
# (kept in LOG_DIR/failures.txt, and added to BJ_CACHE_DIR/failures.log), each test suite's
# count line as ctest printed it, and last the total of those suites on a line of its own:
# "tests: 862 passed, 0 failed".
#
# The compiler cache and the results of clang-tidy are kept in BJ_CACHE_DIR (default
# ~/.cache/blackjack; scripts/cache-env.sh), outside the checkout, so that a run on the same
# machine, in this clone or another, starts warm. Missing or damaged, they only make the
# run slower; BJ_NO_CACHE=1 uses neither.
#
#   BUILD_DIR       the suite's build folder (default: build-test beside the sources)
#   LOG_DIR         the stages' logs (default: build-logs beside the sources)
#   BJ_QUICK_TEST   1: the packages, format, build, suite and realtime stages only, GCC
#                   build alone
#   BJ_WINDOWS      0: no windows and wine stages
#   BJ_SETUP        0: no packages stage (what the stages need is there already)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-test}
logs=${LOG_DIR:-$root/build-logs}
jobs=$(nproc)
export BJ_WERROR=ON
# Four builds run at once: each gets the cores, but no more compilers than the memory holds
# (a compiler here takes up to about 600 MB; some 3.5 GB of memory for each job of each of
# the four builds leaves room for the tests beside them).
memory_mib=$(awk '/^MemTotal:/ { print int($2 / 1024) }' /proc/meminfo)
build_jobs=$((memory_mib / 3500))
[ "$build_jobs" -le "$jobs" ] || build_jobs=$jobs
[ "$build_jobs" -ge 2 ] || build_jobs=2
export BJ_BUILD_JOBS=$build_jobs
# The two suites run at once and share the cores, so that the soak at the head of each has
# a core of its own and neither suite stretches the other. On a machine of a few cores the
# sum of the suites' tests is what takes long, so each suite keeps every core busy.
suite_jobs=$(((jobs + 1) / 2))
asan_jobs=$((jobs - suite_jobs))
if [ "$jobs" -le 4 ]; then
    suite_jobs=$jobs
    asan_jobs=$jobs
fi
[ "${BJ_QUICK_TEST:-}" != 1 ] || suite_jobs=$jobs

# The stages, in the order the report lists them: name, what it does, when it runs.
stage_list=(
    "packages|what the stages need, from Debian's own packages (scripts/setup-debian.sh --test --orca --windows; --test alone with BJ_QUICK_TEST=1, no --windows with BJ_WINDOWS=0)|first, unless BJ_SETUP=0"
    "format|clang-format --dry-run --Werror over every tracked C++ file (the root .clang-format)|after packages"
    "build|the game, its tests and benchmarks with GCC, warnings as errors|after format"
    "suite|the test suite of that build on Qt's offscreen platform, every test in parallel but those labelled realtime|after build"
    "tidy|the checks of .clang-tidy over the sources, on that build (scripts/tidy.sh BUILD_DIR)|after build, beside suite"
    "orca|a hand, the record and the help under the Orca screen reader, on that build, beside a stand-in for the user's own Orca (tests/screenreader/orca_beside_user.sh, which runs scripts/orca-transcript.sh; its transcript is LOG_DIR/orca-transcript.txt)|after realtime"
    "sanitizers|the suite built with clang, AddressSanitizer and UndefinedBehaviorSanitizer, leak checks on (scripts/sanitize.sh), but for the tests labelled realtime|after format"
    "fuzzing|every fuzzer for its full time, a minute unless FUZZ_SECONDS says otherwise, side by side (scripts/fuzz.sh), then the checks of .clang-tidy over the harnesses, which only the fuzz build compiles|after format"
    "windows|the Windows zip and installer, cross-built and checked (scripts/windows.sh, without its Wine run)|after format"
    "realtime|the tests labelled realtime of the GCC and the sanitizer builds, one at a time, each with one retry|when all of the above but orca have ended"
    "wine|under Wine in a fresh prefix: the installer installed silently, a hand played from its shortcut, every registry type but strings refused, the installer run again over itself and removed, then beside a running game, into others' folders and beside a player's files; then the zip played, two copies closed together among its checks (tests/windows/smoke.sh)|beside realtime"
)
stages=()
for entry in "${stage_list[@]}"; do
    stages+=("${entry%%|*}")
done
if [ "${1:-}" = --stages ]; then
    for entry in "${stage_list[@]}"; do
        IFS='|' read -r name what when <<<"$entry"
        printf '%s; runs %s\n' "$what" "$when" | fold -s -w 80 |
            awk -v name="$name" '{ sub(/ +$/, ""); printf "%-11s %s\n", NR == 1 ? name : "", $0 }'
    done
    exit 0
fi
[ $# -eq 0 ] || { echo "test.sh: unknown argument $1 (--stages lists the stages)" >&2; exit 2; }

rm -rf "$logs"
mkdir -p "$logs"
run_started=$SECONDS

# The compiler cache's counts, so that the end of the run tells how much of this run it
# served.
ccache_counts() { # prints "HITS MISSES"
    if command -v ccache >/dev/null && [ "${CCACHE_DISABLE:-}" != 1 ]; then
        ccache --print-stats 2>/dev/null | awk -F'\t' '
            $1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" { hits += $2 }
            $1 == "cache_miss" { misses += $2 }
            END { print hits + 0, misses + 0 }'
    fi
}
ccache_before=

# stage NAME COMMAND...: runs COMMAND in a subshell of its own with errexit on (after "||"
# errexit would be off, and a failure inside the stage other than its last command would
# pass unnoticed), its output to LOG_DIR/NAME.log; records "STATUS SECONDS" in
# LOG_DIR/NAME.result.
stage() {
    local name=$1 start=$SECONDS status=0
    shift
    echo "== $name: started at $((SECONDS - run_started)) s"
    set +e
    (
        set -e
        "$@"
    ) >"$logs/$name.log" 2>&1 </dev/null
    status=$?
    set -e
    echo "$status $((SECONDS - start))" >"$logs/$name.result"
    if [ $status -eq 0 ]; then
        echo "== $name: passed in $((SECONDS - start)) s"
    else
        {
            echo "== $name: FAILED after $((SECONDS - start)) s (exit $status); the end of $logs/$name.log:"
            tail -n 60 "$logs/$name.log" | sed 's/^/   | /'
            echo "== $name: FAILED"
        } >&2
    fi
    return $status
}

passed() { # NAME: the stage ran and passed
    [ -f "$logs/$1.result" ] && [ "$(cut -d' ' -f1 "$logs/$1.result")" = 0 ]
}

report() {
    local status=$? name result
    echo "== Wall time by stage ($jobs cores; stages after format overlap)"
    for name in "${stages[@]}"; do
        if [ -f "$logs/$name.result" ]; then
            read -r result seconds <"$logs/$name.result"
            printf '   %-11s %5d s%s\n' "$name" "$seconds" "$([ "$result" = 0 ] || echo ", FAILED")"
        fi
    done
    printf '   %-11s %5d s\n' "in all" $((SECONDS - run_started))
    # The cache folder is known once the packages are in place.
    [ -z "${BJ_CACHE_DIR:-}" ] || python3 "$root/scripts/test-failures.py" \
        "$logs/failures.txt" "$BJ_CACHE_DIR/failures.log" "$logs" || true
    local before after
    read -r -a before <<<"${ccache_before:-}"
    read -r -a after <<<"$(ccache_counts)"
    if [ ${#before[@]} -eq 2 ] && [ ${#after[@]} -eq 2 ]; then
        echo "   compiler cache: $((after[0] - before[0])) hits, $((after[1] - before[1])) misses" \
            "(in $CCACHE_DIR)"
    fi
    if [ $status -ne 0 ]; then
        local failed=()
        for name in "${stages[@]}"; do
            [ -f "$logs/$name.result" ] && ! passed "$name" && failed+=("$name")
        done
        echo "== the run FAILED${failed[*]:+: ${failed[*]}}" >&2
    fi
    test_counts
}

# Each test suite's count line as ctest printed it in its stage's log ("100% tests passed,
# 0 tests failed out of 862"), then the total of the suites that ran, alone on the last
# line in the plain shape CI reads: "tests: 862 passed, 0 failed".
test_counts() {
    local name
    for name in suite sanitizers realtime; do
        [ -f "$logs/$name.log" ] || continue
        # The realtime stage runs the suites of two builds, each under its own heading.
        awk -v stage="$name" '
            /^=== the .* build$/ { build = $3 }
            /^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+$/ {
                printf "   %s%s: %s\n", stage, build == "" ? "" : " (" build ")", $0
            }' "$logs/$name.log"
    done | tee "$logs/counts.txt"
    awk '{
            ran += $NF
            line = $0
            sub(/^.* tests passed, /, "", line)
            failed += line + 0
        }
        END { printf "tests: %d passed, %d failed\n", ran - failed, failed }' "$logs/counts.txt"
}
trap report EXIT

packages=(--test)
[ "${BJ_QUICK_TEST:-}" = 1 ] || packages+=(--orca)
[ "${BJ_QUICK_TEST:-}" = 1 ] || [ "${BJ_WINDOWS:-1}" = 0 ] || packages+=(--windows)
if [ "${BJ_SETUP:-1}" != 0 ]; then
    stage packages bash "$root/scripts/setup-debian.sh" "${packages[@]}" || exit 1
fi
source "$root/scripts/cache-env.sh" "$root"
source "$root/scripts/ctest-stages.sh"
ccache_before=$(ccache_counts)

check_format() {
    local files
    mapfile -t files < <(git -C "$root" ls-files '*.cpp' '*.h')
    [ ${#files[@]} -gt 0 ] || { echo "no C++ files found: not a git checkout?" >&2; return 1; }
    (cd "$root" && clang-format --dry-run --Werror "${files[@]}")
    echo "${#files[@]} files keep the style"
}

build_suite() {
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DBJ_BUILD_TESTS=ON -DBJ_BUILD_BENCH=ON \
        "${bj_launcher_args[@]}"
    cmake --build "$build" -j "$build_jobs"
}

asan_build=${SANITIZE_BUILD_DIR:-$root/build-asan}
fuzz_build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
windows_build=$root/build-windows

sanitizers() {
    SANITIZE_BUILD_ONLY=1 SANITIZE_BUILD_DIR=$asan_build SANITIZE_JOBS=$build_jobs \
        bash "$root/scripts/sanitize.sh"
    source "$root/scripts/sanitizer-env.sh" "$root"
    run_ctest_parallel "$asan_build" "$asan_jobs" "$logs/sanitizers.xml"
}

fuzzing() {
    FUZZ_BUILD_DIR=$fuzz_build FUZZ_JOBS=$build_jobs bash "$root/scripts/fuzz.sh"
    TIDY_UNDER=tests/fuzz/ nice -n 5 bash "$root/scripts/tidy.sh" "$fuzz_build" "$jobs"
}

realtime() {
    local status=0
    echo "=== the GCC build"
    run_ctest_realtime "$build" "$logs/realtime.xml" || status=$?
    if passed sanitizers; then
        echo "=== the sanitizer build"
        (
            source "$root/scripts/sanitizer-env.sh" "$root"
            run_ctest_realtime "$asan_build" "$logs/realtime-sanitizers.xml"
        ) || status=$?
    fi
    return $status
}

windows_zip() {
    # Named here: windows.sh also reads BUILD_DIR, which is the suite's folder in this script.
    BUILD_DIR=$windows_build BJ_SMOKE_TEST=0 bash "$root/scripts/windows.sh"
}

wine_smoke() {
    local zip setup
    zip=$(ls "$windows_build"/blackjack-*-win64.zip)
    setup=$(ls "$windows_build"/blackjack-*-win64-setup.exe)
    bash "$root/tests/windows/smoke.sh" --setup "$setup" "$zip"
}

stage format check_format

# The GCC lane: the build, then the suite and tidy beside each other.
gcc_lane() {
    stage build build_suite || return 1
    local status=0 pids=() pid
    stage suite run_ctest_parallel "$build" "$suite_jobs" "$logs/suite.xml" &
    pids+=($!)
    if [ "${BJ_QUICK_TEST:-}" != 1 ]; then
        # tidy waits on nothing's clock: it takes what the suites leave.
        stage tidy nice -n 5 bash "$root/scripts/tidy.sh" "$build" "$jobs" &
        pids+=($!)
    fi
    for pid in "${pids[@]}"; do
        wait "$pid" || status=1
    done
    return $status
}

lanes=()
gcc_lane &
lanes+=($!)
if [ "${BJ_QUICK_TEST:-}" != 1 ]; then
    stage sanitizers sanitizers &
    lanes+=($!)
    stage fuzzing fuzzing &
    lanes+=($!)
    if [ "${BJ_WINDOWS:-1}" != 0 ]; then
        stage windows windows_zip &
        lanes+=($!)
    fi
fi
status=0
for pid in "${lanes[@]}"; do
    wait "$pid" || status=1
done

# The quiet part, once everything else has ended: the realtime tests, one at a time, beside
# the Wine run; each mostly waits on the clock, and neither loads the machine much.
# Orca follows the realtime tests: on a busy machine it falls behind the game's news and
# drops the older of two it has not spoken yet.
quiet_lane() {
    local status=0
    stage realtime realtime || status=1
    if [ "${BJ_QUICK_TEST:-}" != 1 ]; then
        stage orca bash "$root/tests/screenreader/orca_beside_user.sh" "$build" \
            "$logs/orca-transcript.txt" || status=1
    fi
    return $status
}
quiet=()
if passed build; then
    quiet_lane &
    quiet+=($!)
fi
if passed windows; then
    stage wine wine_smoke &
    quiet+=($!)
fi
for pid in "${quiet[@]}"; do
    wait "$pid" || status=1
done
exit $status
