#pragma once
// The argument checks of the download manager's requests.

#include "content/download/NerbDownload.h"

#include <string_view>

namespace download {

/// Synchronous mode needs no job GUID, asynchronous mode a place for one; other modes fail.
bool IsValidMode(NERB_DOWNLOAD_MODE mode, const GUID* jobId);
/// "YYYY-MM-DDThh:mm:ss.mmm" with year 2000..2100 and every field in range (the day is not
/// checked against the month). Null is not valid.
bool IsValidTimestamp(const wchar_t* timestamp);
/// Null or empty, or a valid timestamp.
bool IsEmptyOrValidTimestamp(const wchar_t* timestamp);
/// Letters, digits and "_", beginning and ending with a letter or digit; null is not valid.
bool IsValidPkgCode(const wchar_t* code);
/// The same rule for a code of known length (an embedded NUL makes it invalid).
bool IsValidPkgCode(std::wstring_view code);
/// Not null and not empty.
bool IsNonEmpty(const wchar_t* text);

} // namespace download
