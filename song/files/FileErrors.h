#pragma once
// The messages that song file operations show: the standard file-error messages (one per
// cause), the unexpected-format message, and the reader's own explanation of a broken file.
// Every box goes through the message-box service (platform/sys), so tests record them.

#include "platform/com/HResult.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace songfiles {

/// Causes of a file error, as the class library numbers them.
enum class FileErrorCause : std::uint32_t {
  None = 0,
  Generic = 1,
  FileNotFound = 2,
  BadPath = 3,
  TooManyOpenFiles = 4,
  AccessDenied = 5,
  InvalidFile = 6,
  RemoveCurrentDir = 7,
  DirectoryFull = 8,
  BadSeek = 9,
  HardIO = 10,
  SharingViolation = 11,
  LockViolation = 12,
  DiskFull = 13,
  EndOfFile = 14,
};

/// String id of the first file-error message; the message for a cause is this plus the cause.
inline constexpr std::uint32_t kStrFileErrorFirst = 0xF120;
/// String id of the unexpected-format message.
inline constexpr std::uint32_t kStrUnexpectedFormat = 0xF108;
/// The text shown for an empty path.
inline constexpr std::string_view kUntitled = "Untitled";

/// The cause that a storage or file HRESULT stands for (Generic for unknown codes).
FileErrorCause CauseOfResult(HRESULT hr);

/// Shows the file-error message for `cause`, naming `path` (or "Untitled" when empty), in a
/// plain box with an OK button. [UI thread]
void ReportFileError(std::string_view path, FileErrorCause cause);

/// Shows the unexpected-format message ("Unexpected file format."). [UI thread]
void ReportUnexpectedFormat();

} // namespace songfiles
