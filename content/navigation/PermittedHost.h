#pragma once
// The host part of a web address and the permitted-domain test on it.

#include <string>

namespace navigation {

/// The host of an "http://" or "https://" URL (scheme in small letters only): the text after
/// the scheme up to the first '/', '?' or '#', without user information before an '@'; the
/// port stays. Empty for another scheme or an empty host.
std::string HostOfUrl(const std::string& url);

/// Whether `domain` permits `host`: the same text, or `host` ends with "." + `domain`
/// (letter case matters).
bool DomainPermitsHost(const std::string& domain, const std::string& host);

} // namespace navigation
