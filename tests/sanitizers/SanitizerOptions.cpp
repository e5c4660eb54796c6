// Default sanitizer settings of the test and fuzz programs in the sanitizer build, so that they behave the
// same however they are started: stop at the first finding, with a stack trace. The framework's own
// harmless undefined behaviour is listed in ubsan.supp. Environment variables still override these.

extern "C" const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1:suppressions=" VORNA_SANITIZER_DIR "/ubsan.supp";
}

extern "C" const char* __asan_default_options()
{
    return "halt_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1";
}
