// Emits the product version note into the binary this object is linked into (see
// VersionNote.h). The section is allocated so that the note also shows in the loaded image.

#define ZOLM_NOTE_TEXT2(x) #x
#define ZOLM_NOTE_TEXT(x) ZOLM_NOTE_TEXT2(x)

asm(".pushsection .note.zolm.version,\"a\",%note\n"
    ".balign 4\n"
    ".long 5\n"  // owner size, "Zolm" with its terminator
    ".long 16\n" // descriptor size
    ".long 1\n"  // note type
    ".asciz \"Zolm\"\n"
    ".balign 4\n"
    ".long " ZOLM_NOTE_TEXT(ZOLM_VERSION_MAJOR) "\n"
    ".long " ZOLM_NOTE_TEXT(ZOLM_VERSION_MINOR) "\n"
    ".long " ZOLM_NOTE_TEXT(ZOLM_VERSION_PATCH) "\n"
    ".long " ZOLM_NOTE_TEXT(ZOLM_VERSION_TWEAK) "\n"
    ".popsection\n");
