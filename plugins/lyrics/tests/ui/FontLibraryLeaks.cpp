// The system font library keeps a small configuration cache that it never frees once the
// toolkit has listed the installed fonts; the leak checker of a sanitizer build would report
// it at exit. Only that library's blocks are passed over.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
