#include "content/download/DownloadChecks.h"

#include <cstdio>
#include <cwctype>
#include <string_view>

namespace download {
namespace {

bool IsAsciiAlnum(wchar_t c) {
  return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9');
}

} // namespace

bool IsValidMode(NERB_DOWNLOAD_MODE mode, const GUID* jobId) {
  if (mode == NERB_DOWNLOAD_MODE_SYNC) return jobId == nullptr;
  if (mode == NERB_DOWNLOAD_MODE_ASYNC) return jobId != nullptr;
  return false;
}

bool IsValidTimestamp(const wchar_t* timestamp) {
  if (timestamp == nullptr) return false;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, milli = 0;
  if (std::swscanf(timestamp, L"%4d-%2d-%2dT%2d:%2d:%2d.%3d", &year, &month, &day, &hour, &minute,
                   &second, &milli) != 7) {
    return false;
  }
  return year >= 2000 && year <= 2100 && month >= 1 && month <= 12 && day >= 1 && day <= 31 &&
         hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59 &&
         milli >= 0 && milli <= 999;
}

bool IsEmptyOrValidTimestamp(const wchar_t* timestamp) {
  return !IsNonEmpty(timestamp) || IsValidTimestamp(timestamp);
}

bool IsValidPkgCode(const wchar_t* code) { return code != nullptr && IsValidPkgCode(std::wstring_view(code)); }

bool IsValidPkgCode(std::wstring_view code) {
  if (code.empty() || !IsAsciiAlnum(code.front()) || !IsAsciiAlnum(code.back())) return false;
  for (const wchar_t c : code) {
    if (!IsAsciiAlnum(c) && c != L'_') return false;
  }
  return true;
}

bool IsNonEmpty(const wchar_t* text) { return text != nullptr && *text != L'\0'; }

} // namespace download
