// Fontconfig keeps a few blocks of its font matching for the life of the process and frees
// them nowhere a test reaches; the leak checker of a sanitizer build is told to leave them out.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
