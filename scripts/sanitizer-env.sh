# The sanitizers' run-time options, for the build (test discovery runs every test program
# once) and the tests alike; sourced by the sanitizer and test commands:
#   source scripts/sanitizer-env.sh ROOT
# CMakePresets.json gives the asan preset the same options.
# Only leaks inside system libraries are suppressed, see tests/sanitizers/lsan.supp.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:disable_coredump=1
export LSAN_OPTIONS=suppressions=$1/tests/sanitizers/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
