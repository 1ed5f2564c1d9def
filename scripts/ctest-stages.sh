# Runs the test suite of a build folder; sourced by the test and sanitizer commands. The
# tests labelled "realtime" (declared so in tests/CMakeLists.txt: they measure wall-clock
# time, or need a real audio server or the real clock) run apart from the others, one at a
# time, so that a loaded machine does not skew them; such a test gets one more try before it
# counts as failed. Every other test runs in parallel.
#   run_ctest_parallel BUILD_DIR JOBS [JUNIT]   every test but the realtime ones
#   run_ctest_realtime BUILD_DIR [JUNIT]        the realtime ones
#   run_ctest_stages BUILD_DIR JOBS             both, one after the other
# JUNIT names a JUnit XML file for ctest to write each test's result and output to
# (scripts/test-failures.py reads it). Each returns non-zero when a test failed, whether or
# not the caller has errexit on; run_ctest_stages runs both stages whatever the first gave.
run_ctest_parallel() {
    local build=$1 jobs=$2 status=0 junit=()
    [ -n "${3:-}" ] && junit=(--output-junit "$3")
    (cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 600 -LE realtime "${junit[@]}") ||
        status=$?
    # The long-play test reports its pace; ctest keeps passing tests' output in its log.
    grep -h -i 'hands per second' "$build/Testing/Temporary/LastTest.log" || true
    return $status
}

run_ctest_realtime() {
    local build=$1 status=0 junit=()
    [ -n "${2:-}" ] && junit=(--output-junit "$2")
    (cd "$build" && ctest --output-on-failure --timeout 600 -L realtime --repeat until-pass:2 \
        "${junit[@]}") || status=$?
    return $status
}

run_ctest_stages() {
    local status=0
    run_ctest_parallel "$1" "$2" || status=$?
    run_ctest_realtime "$1" || status=$?
    return $status
}
