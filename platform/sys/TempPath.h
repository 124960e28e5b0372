#pragma once
// The per-user temporary folder and unique temporary file names.

#include "platform/sys/PrivateFolder.h"
#include "platform/sys/SysTypes.h"

#include <string>
#include <string_view>

namespace sys {

/// The user's temporary folder "<base>/zolm-<uid>", made private (EnsurePrivateFolder);
/// <base> is $TMPDIR when it is an absolute path, /tmp otherwise. No trailing slash.
/// Fails when the folder cannot be made or belongs to someone else. [any thread]
PathResult UserTempFolder();

/// Copies the temporary folder with a trailing '/' into `buffer` and returns its length
/// without the terminator; when `bufferLength` is too small (or `buffer` null) copies nothing
/// and returns the length needed with the terminator; 0 when there is no usable folder.
/// [any thread]
DWORD GetTempPath(DWORD bufferLength, char* buffer);

/// A temporary file name "<folder>/<prefix><XXXX>.tmp": up to three characters of `prefix`
/// and four upper-case hex digits. With `unique` 0 the digits are chosen so that the file is
/// new: it is created empty (exclusively, mode 0600) and its number returned. With `unique`
/// non-zero its low 16 bits are the digits, nothing is created and `unique` is returned.
/// Returns 0, leaving `tempFileName` unchanged, when the prefix holds a '/' or the file cannot
/// be created. [any thread]
UINT GetTempFileName(std::string_view folder, std::string_view prefix, UINT unique,
                     std::string& tempFileName);

} // namespace sys
