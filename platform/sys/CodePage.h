#pragma once
// Text in a legacy code page (the bytes that ini files, archives and song files hold) turned
// into the wide text of the component interfaces, through the C library's iconv.

#include <string>
#include <string_view>

namespace sys {

/// The code page that stored text is read in: the ZOLM_CODEPAGE environment setting (an iconv
/// name such as "CP1252" or "CP932"), "CP1252" when unset. [any thread]
std::string LegacyCodePage();

/// Wide text of `bytes` read in `codePage` (an iconv name). A byte sequence the code page
/// does not hold becomes U+FFFD and the conversion goes on after it; an unknown code page
/// reads each byte as Latin-1. [any thread]
std::wstring WideFromCodePage(std::string_view bytes, const std::string& codePage);

/// WideFromCodePage in LegacyCodePage(). [any thread]
std::wstring WideFromLegacy(std::string_view bytes);

/// The bytes of wide text in `codePage`; a character the code page does not hold becomes '?'.
/// An unknown code page keeps the characters up to U+00FF as Latin-1 bytes. [any thread]
std::string CodePageFromWide(std::wstring_view text, const std::string& codePage);

/// CodePageFromWide in LegacyCodePage(). [any thread]
std::string LegacyFromWide(std::wstring_view text);

} // namespace sys
