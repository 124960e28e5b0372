#pragma once
// The language identifier (primary language and sublanguage, as the component interfaces and
// stored settings number them) of the POSIX locale.

#include <cstdint>
#include <string>
#include <string_view>

namespace sys {

/// The identifier of a locale name such as "en_US.UTF-8" or "de_AT@euro": the language and
/// country are looked up in a table; a known language with an unknown or missing country
/// gives that language's main identifier; an unknown language, "C" and "POSIX" give
/// 0x0409 (English, United States). [any thread]
std::uint16_t LanguageIdOfLocale(std::string_view localeName);

/// The name of the locale the user set: LC_ALL, else LC_MESSAGES, else LANG; "" when none.
/// [any thread]
std::string UserLocaleName();

/// LanguageIdOfLocale(UserLocaleName()). [any thread]
std::uint16_t GetSystemDefaultLangID();

} // namespace sys
