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

/// Whether the routing tables give a way out: a default route (IPv4 destination 0 of
/// /proc/net/route, or IPv6 ::/0 of /proc/net/ipv6_route) that is up, not a reject route and
/// not on the loopback. The tables are the kernel's text (header line of the IPv4 one included).
bool HasDefaultRoute(std::string_view ipv4Routes, std::string_view ipv6Routes);

/// Whether the machine is online: the kernel's routing tables have a default route
/// (HasDefaultRoute). Answers what SetInternetOnlineCheck installed, when something is installed.
bool IsInternetOnline();

/// Replaces the online test (tests: an empty function restores the real one).
void SetInternetOnlineCheck(std::function<bool()> check);

} // namespace web
