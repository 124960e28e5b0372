#include "platform/sys/CodePage.h"

#include <cerrno>
#include <cstdlib>
#include <iconv.h>

namespace sys {

namespace {

std::wstring Latin1(std::string_view bytes) {
  std::wstring out;
  out.reserve(bytes.size());
  for (unsigned char c : bytes) out.push_back(static_cast<wchar_t>(c));
  return out;
}

} // namespace

std::string LegacyCodePage() {
  const char* setting = std::getenv("ZOLM_CODEPAGE");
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
    out.append(chunk, (sizeof(chunk) - outLeft) / sizeof(wchar_t));
    if (done != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) continue;
    // An invalid or truncated sequence: one replacement character, then the next byte.
    out.push_back(L'\xFFFD');
    ++in;
    --inLeft;
  }
  iconv_close(cd);
  return out;
}

std::wstring WideFromLegacy(std::string_view bytes) {
  return WideFromCodePage(bytes, LegacyCodePage());
}

} // namespace sys
