// Leak checking in builds with AddressSanitizer, for the benchmark programs
// that start Qt: fontconfig keeps its configuration's allocations to the end
// of the process and nothing hands them back (the ui tests run with leak
// checking off for this). Those alone are ignored, so that a leak of the
// program's own still ends it with an error.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
