#pragma once
// How the skin file's attribute texts become values: integers read like the C library's atoi,
// RGB colours as "r,g,b" stored red in the low byte, ARGB colours as "a,r,g,b" stored
// 0xAARRGGBB, and file names joined to the skin folder. [any thread]

#include "platform/com/GdiTypes.h"

#include <string>
#include <string_view>

namespace windows {

/// Optional blanks and sign, then digits; anything else ends the number. No digits: 0.
/// Values beyond the 32-bit range are clamped to it.
int ParseSkinInteger(std::string_view text);

/// "%d,%d,%d" red, green, blue, each taken modulo 256; missing numbers are 0.
COLORREF ParseSkinRgb(std::string_view text);

/// "%d,%d,%d,%d" alpha, red, green, blue, each modulo 256; a missing alpha is 255, a missing
/// colour number 0, so an empty text is opaque black 0xFF000000.
DWORD ParseSkinArgb(std::string_view text);

/// The folder of a skin file: the text before its last backslash, or else before its last
/// forward slash; empty when it has neither.
std::string SkinFolderOf(std::string_view skinPath);

/// The path of a file the skin names: folder + "\" + name.
std::string SkinFilePath(std::string_view folder, std::string_view name);

/// The path for the file system: every backslash becomes a forward slash.
std::string NativeSkinPath(std::string_view skinPath);

} // namespace windows
