/*
 * Turns storage failures into message boxes. CauseOfResult narrows an HRESULT to a cause, and
 * ReportFileError uses the number of that cause twice, as the index into the text table and as the
 * offset from the first string id, so table order and enum values have to change together.
 */
#include "song/files/FileErrors.h"

#include "platform/com/HResult.h"
#include "platform/sys/MessageBox.h"

#include <array>

namespace songfiles {

namespace {

// Texts of the file-error messages, by cause; "%1" stands for the path.
constexpr std::array<std::string_view, 15> kFileErrorTexts = {
    "An unexpected error occurred while accessing %1.",
    "An unexpected error occurred while accessing %1.",
    "%1 was not found.",
    "%1 contains an incorrect path.",
    "%1 could not be opened because there are too many open files.",
    "Access to %1 was denied.",
    "An incorrect file handle was associated with %1.",
    "%1 could not be removed because it is the current directory.",
    "%1 could not be created because the directory is full.",
    "Seek failed on %1.",
    "A hardware I/O error was reported while accessing %1.",
    "A sharing violation occurred while accessing %1.",
    "A locking violation occurred while accessing %1.",
    "Disk full while accessing %1.",
    "An attempt was made to access %1 past its end.",
};

} // namespace

// Meant for failed results: a success code has no case of its own and comes out as Generic too.
FileErrorCause CauseOfResult(HRESULT hr) {
  switch (hr) {
    case STG_E_FILENOTFOUND: return FileErrorCause::FileNotFound;
    case STG_E_PATHNOTFOUND: return FileErrorCause::BadPath;
    case STG_E_ACCESSDENIED: return FileErrorCause::AccessDenied;
    case STG_E_MEDIUMFULL: return FileErrorCause::DiskFull;
    case STG_E_READFAULT:
    case STG_E_WRITEFAULT: return FileErrorCause::HardIO;
    case STG_E_SHAREVIOLATION: return FileErrorCause::SharingViolation;
    default: return FileErrorCause::Generic;
  }
}

void ReportFileError(std::string_view path, FileErrorCause cause) {
  const auto index = static_cast<std::uint32_t>(cause);
  // A cause past the table takes entry 1, the generic text. DiskFull is 13, so it takes the
  // fourteenth entry and string id 0xF12D.
  std::string text(kFileErrorTexts[index < kFileErrorTexts.size() ? index : 1]);
  const std::string_view shown = path.empty() ? kUntitled : path;
  // Replaces one placeholder in a single pass, so a path that itself contains %1 is shown as it
  // is.
  if (const auto at = text.find("%1"); at != std::string::npos) text.replace(at, 2, shown);
  sys::MessageBox(kStrFileErrorFirst + index, text, "Zolm", sys::MB_OK);
}

void ReportUnexpectedFormat() {
  sys::MessageBox(kStrUnexpectedFormat, "Unexpected file format.", "Zolm", sys::MB_OK);
}

} // namespace songfiles
