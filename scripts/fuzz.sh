#!/usr/bin/env bash
# Builds the libFuzzer harnesses of tests/fuzz with clang, in a build folder of their own,
# and runs them side by side, each for a bounded time from its seed corpus. Fails when any harness crashes,
# hangs (one input over 5 s), leaks or runs out of memory; the input that did it is kept
# under the build folder's fuzz-runs/<target>/artifacts. To replay one:
#   build-fuzz/fuzz/fuzz_<target> build-fuzz/fuzz-runs/<target>/artifacts/crash-...
# A finding is fixed with a unit test in the owning area's test folder; the harnesses and
# their seeds (tests/fuzz/make_corpus.py writes tests/fuzz/corpus/; the picture harness's are
# the tests' own bitmaps, written by picture_seeds at each run) live in tests/fuzz.
#
#   FUZZ_SECONDS    fuzzing time per harness in seconds (default 60)
#   FUZZ_TARGETS    harnesses to run, by name without "fuzz_" (default: all that exist)
#   FUZZ_BUILD_DIR  build folder (default: build-fuzz beside the sources)
#   FUZZ_JOBS       parallel build jobs (default: the number of cores)
#   BJ_WERROR       ON: compiler warnings are errors (the test command sets it)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-$(nproc)}
corpora=$root/tests/fuzz/corpus
source "$root/scripts/cache-env.sh" "$root"

if [ -n "${FUZZ_TARGETS:-}" ]; then
    read -r -a targets <<<"$FUZZ_TARGETS"
else
    targets=()
    for source in "$root"/tests/fuzz/fuzz_*.cpp; do
        name=$(basename "$source" .cpp)
        targets+=("${name#fuzz_}")
    done
fi

cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-O1 \
    -DCMAKE_COMPILE_WARNING_AS_ERROR="${BJ_WERROR:-OFF}" \
    -DBJ_FUZZ=ON -DBJ_BUILD_TESTS=OFF "${bj_launcher_args[@]}"
seeded=()
[[ " ${targets[*]} " == *" picture "* ]] && seeded=(picture_seeds)
cmake --build "$build" -j "$jobs" --target "${targets[@]/#/fuzz_}" "${seeded[@]}"
rm -rf "$build/seeds"
mkdir -p "$build/seeds"
[[ ${#seeded[@]} -eq 0 ]] || "$build/fuzz/picture_seeds" "$build/seeds/picture"

# The harnesses set up their own temporary folders and Qt's offscreen platform.
export ASAN_OPTIONS=detect_leaks=1:allow_addr2line=1:strict_string_checks=1:detect_stack_use_after_return=1
export LSAN_OPTIONS=suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# The harnesses run side by side, each for its full time; their reports follow in order.
# They run at a lower priority: beside the other stages of the test command they take the
# cores those leave free, and so never stretch the run.
run_one() { # target
    local t=$1 run=$build/fuzz-runs/$1 dict=() seeds=()
    mkdir -p "$run/corpus" "$run/artifacts"
    [ -f "$root/tests/fuzz/$t.dict" ] && dict=(-dict="$root/tests/fuzz/$t.dict")
    for dir in "$corpora/$t" "$build/seeds/$t"; do
        [ -d "$dir" ] && seeds+=("$dir")
    done
    # New inputs go to the run's own corpus; the committed seeds are only read.
    nice -n 10 "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
        -print_final_stats=1 "${dict[@]}" -artifact_prefix="$run/artifacts/" \
        "$run/corpus" "${seeds[@]}" >"$run/log" 2>&1
}
echo "=== ${targets[*]/#/fuzz_}: ${seconds} s each, side by side"
pids=()
for t in "${targets[@]}"; do
    run_one "$t" &
    pids+=($!)
done
failed=()
for i in "${!targets[@]}"; do
    t=${targets[i]}
    run=$build/fuzz-runs/$t
    if ! wait "${pids[i]}"; then
        failed+=("$t")
        tail -n 80 "$run/log"
        echo "=== fuzz_$t FAILED; inputs kept in $run/artifacts:"
        ls -l "$run/artifacts"
    else
        echo "=== fuzz_$t: $(grep -E '^(#[0-9]+.*DONE|stat::number_of_executed_units)' "$run/log" |
            tail -n 2 | tr '\n' ' ')"
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzzing failed: ${failed[*]}"
    exit 1
fi
echo "fuzzing passed: ${targets[*]}"
