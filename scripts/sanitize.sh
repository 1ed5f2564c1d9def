#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer, leak checking on,
# in a build folder of its own, and runs the whole test suite there. Any sanitizer report
# fails the test that raised it, and so the run. The build uses clang, so that with the
# suite's GCC build the test command compiles the whole tree with both compilers.
#
#   SANITIZE_BUILD_DIR  build folder (default: build-asan beside the sources)
#   SANITIZE_JOBS       parallel build and test jobs (default: the number of cores)
#   SANITIZE_CXX        the C++ compiler (default: clang++)
#   BJ_WERROR           ON: compiler warnings are errors (the test command sets it)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SANITIZE_BUILD_DIR:-$root/build-asan}
jobs=${SANITIZE_JOBS:-$(nproc)}
cxx=${SANITIZE_CXX:-clang++}
supp=$root/tests/sanitizers/lsan.supp

# The same options hold for the build (test discovery runs every test program once) and
# for the tests. Only leaks inside system libraries are suppressed, see lsan.supp.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:disable_coredump=1
export LSAN_OPTIONS=suppressions=$supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# -O1 keeps the build and the instrumented tests quick; asserts stay on.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-O1 \
    -DCMAKE_COMPILE_WARNING_AS_ERROR="${BJ_WERROR:-OFF}" \
    -DBJ_SANITIZE=ON -DBJ_BUILD_TESTS=ON -DBJ_BUILD_BENCH=ON
cmake --build "$build" -j "$jobs"
source "$root/scripts/ctest-stages.sh"
run_ctest_stages "$build" "$jobs"
