#include "plugins/mixer/CodePageChars.h"

#include "platform/sys/CodePage.h"

#include <cctype>
#include <map>
#include <mutex>

namespace mixer {

namespace {

constexpr wchar_t kReplacement = L'\xFFFD';

char Fold(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace

CodePageChars::CodePageChars(const std::string& codePage) {
  // A lead byte does not decode alone but does with a trail byte after it: the pair is one
  // character. "@" (0x40) is a trail byte in every double-byte code page.
  for (int b = 0x80; b < 0x100; ++b) {
    const char alone[] = {static_cast<char>(b)};
    const char pair[] = {static_cast<char>(b), '@'};
    const std::wstring one = sys::WideFromCodePage(std::string_view(alone, 1), codePage);
    if (one.size() == 1 && one[0] != kReplacement) continue;
    const std::wstring two = sys::WideFromCodePage(std::string_view(pair, 2), codePage);
    m_lead[static_cast<std::size_t>(b)] = two.size() == 1 && two[0] != kReplacement;
  }
}

const CodePageChars& CodePageChars::Legacy() {
  // The legacy code page is a setting: one table per code page asked for.
  static std::mutex lock;
  static std::map<std::string, CodePageChars> tables;
  const std::string codePage = sys::LegacyCodePage();
  std::lock_guard guard(lock);
  auto found = tables.find(codePage);
  if (found == tables.end()) found = tables.emplace(codePage, CodePageChars(codePage)).first;
  return found->second;
}

std::size_t CodePageChars::Next(std::string_view text, std::size_t at) const {
  if (at < text.size() && IsLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size()) return at + 2;
  return at + 1;
}

std::size_t CodePageChars::Find(std::string_view text, char c, std::size_t from) const {
  // Character starts are only known from the start of the text.
  for (std::size_t at = 0; at < text.size(); at = Next(text, at))
    if (at >= from && text[at] == c) return at;
  return std::string_view::npos;
}

std::size_t CodePageChars::FindLast(std::string_view text, char c) const {
  std::size_t last = std::string_view::npos;
  for (std::size_t at = 0; at < text.size(); at = Next(text, at))
    if (text[at] == c) last = at;
  return last;
}

bool CodePageChars::EqualNoCase(std::string_view a, std::string_view b) const {
  if (a.size() != b.size()) return false;
  for (std::size_t at = 0; at < a.size();) {
    const std::size_t next = Next(a, at);
    if (next - at == 2) {
      if (a.substr(at, 2) != b.substr(at, 2)) return false;
    } else if (Fold(a[at]) != Fold(b[at])) {
      return false;
    }
    at = next;
  }
  return true;
}

std::string CodePageChars::Without(std::string_view text, std::string_view ascii) const {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t next = Next(text, at);
    if (next - at == 2 || ascii.find(text[at]) == std::string_view::npos) out.append(text.substr(at, next - at));
    at = next;
  }
  return out;
}

}  // namespace mixer
