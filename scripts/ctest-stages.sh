# Runs the test suite of a build folder in two stages; sourced by the test and sanitizer
# commands. The tests labelled "realtime" (declared so in tests/CMakeLists.txt: they
# measure wall-clock time, or need a real audio server or the real clock) run after the
# others, one at a time, so that a loaded machine does not skew them; such a test gets one
# more try before it counts as failed. Every other test runs in parallel.
#   run_ctest_stages BUILD_DIR JOBS
# Both stages run whatever the first gave; the status is non-zero if either failed, whether or
# not the caller has errexit on.
run_ctest_stages() {
    local build=$1 jobs=$2 status=0
    (cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 600 -LE realtime) || status=$?
    # The long-play test reports its pace; ctest keeps passing tests' output in its log.
    grep -h -i 'hands per second' "$build/Testing/Temporary/LastTest.log" || true
    (cd "$build" && ctest --output-on-failure --timeout 600 -L realtime --repeat until-pass:2) ||
        status=$?
    return $status
}
