/*
 * Converts between code page bytes and wide text through iconv. Both directions open a descriptor,
 * drain the output through a fixed chunk in a loop and close it again, falling back to Latin-1
 * when iconv does not know the page. Input that cannot be converted is replaced and skipped, so
 * callers get text rather than an error.
 */
#include "platform/sys/CodePage.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iconv.h>

namespace sys {

namespace {

std::wstring Latin1(std::string_view bytes) {
  std::wstring out;
  out.reserve(bytes.size());
  // Reading the bytes as unsigned keeps 0xE9 at U+00E9 instead of sign-extending it.
  for (unsigned char c : bytes) out.push_back(static_cast<wchar_t>(c));
  return out;
}

std::string Latin1Bytes(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t c : text) out.push_back(c <= 0xFF ? static_cast<char>(c) : '?');
  return out;
}

} // namespace

std::string LegacyCodePage() {
  const char* setting = std::getenv("ZOLM_CODEPAGE");
  // An empty setting counts as unset.
  return setting && *setting ? setting : "CP1252";
}

std::wstring WideFromCodePage(std::string_view bytes, const std::string& codePage) {
  // wchar_t holds one code point (UTF-32 in host order) on this platform.
  iconv_t cd = iconv_open("WCHAR_T", codePage.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return Latin1(bytes);
  std::wstring out;
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  wchar_t chunk[256];
  while (inLeft > 0) {
    char* outPtr = reinterpret_cast<char*>(chunk);
    std::size_t outLeft = sizeof(chunk);
    const std::size_t done = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    // Appended before the result is checked, because iconv may have written characters before it
    // stopped.
    out.append(chunk, (sizeof(chunk) - outLeft) / sizeof(wchar_t));
    if (done != static_cast<std::size_t>(-1)) break;
    // A full chunk is no failure: in and inLeft have already moved past the converted part, so the
    // next round continues there.
    if (errno == E2BIG) continue;
    // An invalid or truncated sequence: one replacement character, then the next byte.
    out.push_back(L'\xFFFD');
    // In CP932, "A" followed by a lone lead byte 0x81 gives "A" and U+FFFD, and inLeft reaches 0.
    ++in;
    --inLeft;
  }
  iconv_close(cd);
  return out;
}

std::wstring WideFromLegacy(std::string_view bytes) {
  return WideFromCodePage(bytes, LegacyCodePage());
}

std::string CodePageFromWide(std::wstring_view text, const std::string& codePage) {
  iconv_t cd = iconv_open(codePage.c_str(), "WCHAR_T");
  if (cd == reinterpret_cast<iconv_t>(-1)) return Latin1Bytes(text);
  std::string out;
  char* in = reinterpret_cast<char*>(const_cast<wchar_t*>(text.data()));
  std::size_t inLeft = text.size() * sizeof(wchar_t);
  char chunk[256];
  while (inLeft > 0) {
    char* outPtr = chunk;
    std::size_t outLeft = sizeof(chunk);
    const std::size_t done = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    out.append(chunk, sizeof(chunk) - outLeft);
    if (done != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) continue;
    // A character the code page cannot hold: a question mark, then the next character.
    out.push_back('?');
    in += sizeof(wchar_t);
    // The minimum keeps the unsigned count from wrapping when less than a whole wchar_t is left.
    inLeft -= std::min(inLeft, sizeof(wchar_t));
  }
  iconv_close(cd);
  return out;
}

std::string LegacyFromWide(std::wstring_view text) {
  return CodePageFromWide(text, LegacyCodePage());
}

} // namespace sys
