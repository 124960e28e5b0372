/*
 * Small parsing helpers that turn the raw header lines of libcurl into names, values and numbers.
 * ReadHeaderLine builds on TrimSpace and LowerAscii; apart from libcurl's one-time start, no state
 * is kept.
 */
#include "platform/transfer/HttpText.h"

#include <curl/curl.h>

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <mutex>

namespace transfer {

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string LowerAscii(std::string_view text) {
  std::string out(text);
  // std::tolower is undefined for negative values, which a plain char can hold, hence the cast.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view TrimSpace(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

std::optional<std::uint64_t> ParseCount(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that does not fit, so "12a" parses as 12 with `end`
  // before the "a" and is refused here.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

HeaderLine ReadHeaderLine(std::string_view line) {
  HeaderLine header;
  if (line.substr(0, 5) == "HTTP/") {
    header.kind = HeaderLine::Kind::Status;
    const auto space = line.find(' ');
    // In "HTTP/1.1 200 OK" the space is at 8 and the three characters after it give 200.
    if (space != std::string_view::npos) header.status = std::atol(std::string(line.substr(space + 1, 3)).c_str());
    return header;
  }
  const std::string_view trimmed = TrimSpace(line);
  // The line that ends a header is just a line break, which trimming removes.
  if (trimmed.empty()) {
    header.kind = HeaderLine::Kind::End;
    return header;
  }
  const auto colon = trimmed.find(':');
  if (colon == std::string_view::npos) return header;
  header.name = LowerAscii(TrimSpace(trimmed.substr(0, colon)));
  header.value = TrimSpace(trimmed.substr(colon + 1));
  return header;
}

bool IsHttpsUrl(const std::string& url) { return LowerAscii(url.substr(0, 8)) == "https://"; }

} // namespace transfer
