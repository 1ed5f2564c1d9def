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
#   SANITIZE_BUILD_ONLY 1: build, but run no test (the test command runs them in its stages)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SANITIZE_BUILD_DIR:-$root/build-asan}
jobs=${SANITIZE_JOBS:-$(nproc)}
cxx=${SANITIZE_CXX:-clang++}
source "$root/scripts/cache-env.sh" "$root"
source "$root/scripts/sanitizer-env.sh" "$root"

# -O1 keeps the build and the instrumented tests quick; asserts stay on.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-O1 \
    -DCMAKE_COMPILE_WARNING_AS_ERROR="${BJ_WERROR:-OFF}" \
    -DBJ_SANITIZE=ON -DBJ_BUILD_TESTS=ON -DBJ_BUILD_BENCH=ON "${bj_launcher_args[@]}"
cmake --build "$build" -j "$jobs"
[ "${SANITIZE_BUILD_ONLY:-}" = 1 ] && exit 0
source "$root/scripts/ctest-stages.sh"
run_ctest_stages "$build" "$jobs"
