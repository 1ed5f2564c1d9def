#!/usr/bin/env bash
# Builds everything and runs every check, headless, in stages:
#   format      every tracked C++ file keeps the style of .clang-format
#   build       the game, its tests and benchmarks with GCC, warnings as errors
#   suite       the test suite of that build (scripts/ctest-stages.sh)
#   tidy        the checks of .clang-tidy over the sources, on that build
#   sanitizers  the suite built with clang, AddressSanitizer and UndefinedBehaviorSanitizer
#   fuzzing     each fuzzer for a bounded time, then the checks of .clang-tidy over the
#               harnesses, which only the fuzz build compiles
# Any failure stops the run with a non-zero exit. Each stage prints its wall time as it
# ends, and the run all of them at its end.
#
#   BUILD_DIR       the suite's build folder (default: build-test beside the sources)
#   BJ_QUICK_TEST   1: the format, build and suite stages only
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-test}
jobs=$(nproc)
export BJ_WERROR=ON

bash "$root/scripts/setup-debian.sh" --test

stage_times=()
report_times() {
    [ ${#stage_times[@]} -gt 0 ] || return 0
    echo "== Wall time by stage ($jobs cores)"
    printf '   %s\n' "${stage_times[@]}"
}
trap report_times EXIT

run_stage() { # name command...
    local name=$1 start=$SECONDS
    shift
    echo "== $name"
    # The stage runs in a subshell of its own with errexit on: a command after "||" would
    # run with errexit off, and a failure inside the stage other than its last command would
    # pass unnoticed.
    local status=0
    set +e
    (
        set -e
        "$@"
    )
    status=$?
    set -e
    if [ $status -ne 0 ]; then
        stage_times+=("$(printf '%-11s %5d s, failed' "$name" $((SECONDS - start)))")
        exit $status
    fi
    stage_times+=("$(printf '%-11s %5d s' "$name" $((SECONDS - start)))")
    echo "== $name: $((SECONDS - start)) s"
}

check_format() {
    local files
    mapfile -t files < <(git -C "$root" ls-files '*.cpp' '*.h')
    [ ${#files[@]} -gt 0 ] || { echo "no C++ files found: not a git checkout?" >&2; return 1; }
    (cd "$root" && clang-format --dry-run --Werror "${files[@]}")
    echo "${#files[@]} files keep the style"
}

build_suite() {
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DBJ_BUILD_TESTS=ON -DBJ_BUILD_BENCH=ON
    cmake --build "$build"
}

run_suite() {
    source "$root/scripts/ctest-stages.sh"
    run_ctest_stages "$build" "$jobs"
}

run_stage format check_format
run_stage build build_suite
run_stage suite run_suite
if [ "${BJ_QUICK_TEST:-}" = 1 ]; then
    exit 0
fi
run_stage tidy bash "$root/scripts/tidy.sh" "$build" "$jobs"
run_stage sanitizers bash "$root/scripts/sanitize.sh"
fuzz_and_tidy() {
    bash "$root/scripts/fuzz.sh"
    bash "$root/scripts/tidy.sh" "${FUZZ_BUILD_DIR:-$root/build-fuzz}" "$jobs"
}
run_stage fuzzing fuzz_and_tidy
