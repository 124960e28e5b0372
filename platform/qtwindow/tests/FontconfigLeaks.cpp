// The system font library keeps its configuration and a few blocks of its font matching for
// the life of the process once the toolkit has listed the installed fonts, and frees them
// nowhere a test reaches; the leak checker of a sanitizer build passes over that library's
// blocks only. Linked into the tests that draw text with widgets.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
