/*
 * Cuts the host out of a web address and matches it against a permitted domain, purely as text: no
 * case folding, decoding or name lookup.
 */
#include "content/navigation/PermittedHost.h"

namespace navigation {

std::string HostOfUrl(const std::string& url) {
  std::size_t start = 0;
  if (url.starts_with("http://")) start = 7;
  else if (url.starts_with("https://")) start = 8;
  else return {};
  const std::size_t end = url.find_first_of("/?#", start);
  std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
  // "user:password@host": the user information names no host.
  if (const std::size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
  return authority;
}

bool DomainPermitsHost(const std::string& domain, const std::string& host) {
  if (domain.empty() || host.empty()) return false;
  if (domain == host) return true;
  return domain.size() < host.size() && host.ends_with(domain) &&
         host[host.size() - domain.size() - 1] == '.';
}

} // namespace navigation
