// Options of the sanitizer build, built into every test binary so that a test run directly
// behaves as under ctest. The sanitizers ask for them at start when they are present; a
// build without sanitizers never calls them.

extern "C" {

const char* __lsan_default_options() {
    return "suppressions='" TARVELA_SUPRESIONES_LSAN "'";
}

const char* __ubsan_default_options() {
    return "print_stacktrace=1";
}

// The ThreadSanitizer build: every report makes the test program fail at its end. Some tests
// run a tool in a child process, which starts threads of its own after the fork.
const char* __tsan_default_options() {
    return "suppressions='" TARVELA_SUPRESIONES_TSAN "' second_deadlock_stack=1 die_after_fork=0";
}

} // extern "C"
