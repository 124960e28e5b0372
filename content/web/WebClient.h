#pragma once
// What every web request of the content side carries and asks first: the user agent text,
// the Accept-Language value of the user's locale, and whether the machine is online.
// [any thread]

#include <functional>
#include <string>
#include <string_view>

namespace web {

/// "Zolm/<program version>/0".
std::string BuildUserAgent();

/// The Accept-Language value of a locale name: "en-gb, en" for "en_GB.UTF-8", "de" for "de",
/// "" for "C", "POSIX" or "".
std::string AcceptLanguageOfLocale(std::string_view localeName);

/// The Accept-Language value of the user's locale (sys::UserLocaleName).
std::string UserAcceptLanguage();

/// Whether the machine is online: a network interface other than the loopback is up and
/// running. Answers what SetInternetOnlineCheck installed, when something is installed.
bool IsInternetOnline();

/// Replaces the online test (tests: an empty function restores the real one).
void SetInternetOnlineCheck(std::function<bool()> check);

} // namespace web
