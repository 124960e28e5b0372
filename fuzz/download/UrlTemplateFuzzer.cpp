// Arbitrary URL templates filled with arbitrary values: the input is the template, then the
// values, separated by NUL bytes (a value starting with 0x01 goes in as wide text). The URL
// must be the template's own text with each "%s" replaced by its value, percent-encoded to
// unreserved characters and "%XX" only; a template is never read as a format string.

#include "content/download/CServerUrl.h"
#include "content/download/UrlEncoding.h"
#include "platform/com/WideText.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool IsUnreserved(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

bool IsUpperHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

/// `encoded` holds only unreserved characters and "%XX", and decodes to `value`.
bool EncodesExactly(std::string_view encoded, std::string_view value) {
  std::string decoded;
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    if (IsUnreserved(encoded[i])) {
      decoded += encoded[i];
      continue;
    }
    if (encoded[i] != '%' || i + 2 >= encoded.size() || !IsUpperHex(encoded[i + 1]) ||
        !IsUpperHex(encoded[i + 2])) {
      return false;
    }
    decoded += static_cast<char>(std::stoi(std::string(encoded.substr(i + 1, 2)), nullptr, 16));
    i += 2;
  }
  return decoded == value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> pieces;
  for (std::size_t start = 0;;) {
    const std::size_t end = input.find('\0', start);
    pieces.push_back(input.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  const std::string_view urlTemplate = pieces.front();

  download::CServerUrl url(nullptr);
  url.SetTemplate(urlTemplate);
  std::vector<std::string> values;
  for (std::size_t i = 0; i < url.PlaceholderCount(); ++i) {
    if (i + 1 >= pieces.size()) {
      url.SetUrlPlaceholder(i, download::URL_VALUE_NULL);
      values.emplace_back("NULL");
      continue;
    }
    const std::string_view value = pieces[i + 1];
    if (!value.empty() && value.front() == '\x01') {
      // Wide text travels as UTF-8: what reaches the URL is the UTF-8 of the wide value.
      const std::wstring wide = com::FromUtf8(value.substr(1));
      url.SetPlaceholder(i, std::wstring_view(wide));
      values.push_back(com::ToUtf8(wide));
    } else {
      url.SetPlaceholder(i, value);
      values.emplace_back(value);
    }
  }
  url.BuildUrl();

  // Walk the template: its own text must appear as it is, each value encoded in its place.
  const std::string& built = url.Url();
  std::size_t at = 0;
  std::size_t from = 0;
  for (const std::string& value : values) {
    const std::size_t mark = urlTemplate.find("%s", from);
    if (mark == std::string_view::npos) std::abort();
    const std::string_view literal = urlTemplate.substr(from, mark - from);
    if (built.compare(at, literal.size(), literal) != 0) std::abort();
    at += literal.size();
    const std::string encoded = download::PercentEncode(value);
    if (built.compare(at, encoded.size(), encoded) != 0 || !EncodesExactly(encoded, value)) std::abort();
    at += encoded.size();
    from = mark + 2;
  }
  if (urlTemplate.find("%s", from) != std::string_view::npos) std::abort();
  if (built.compare(at, std::string::npos, urlTemplate.substr(from)) != 0) std::abort();
  return 0;
}
