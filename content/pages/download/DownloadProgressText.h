#pragma once
// The download dialog's progress figures: the overall position over the files of a request
// and the texts of its placeholder lines ("%bC of %bT kb", "File: %n of %N", "Title: %T" ...).

#include <optional>
#include <string>

namespace pages {

/// What a progress report says; -1 stands for an unknown number.
struct DownloadProgress {
  int fileIndex = 0;   ///< the current file, from 0
  int fileCount = 1;   ///< -1 when the request's number of files is unknown
  long percent = -1;   ///< of the current file
  long bytesDone = -1;
  long bytesTotal = -1;
  std::optional<std::string> description{};
  std::string title{};
};

/// The overall position in percent: the files done so far plus the current file's share, out
/// of fileCount files (10 when the count is unknown or 0), each part truncated on its own.
int OverallPosition(const DownloadProgress& progress);

/// `pattern` with its placeholders filled from `progress`: "%P" overall position, "%p"
/// percent, "%bC"/"%bT" kilobytes done and total (at least 1), "%BC" bytes done, "%r" nothing,
/// "%n"/"%N" file number and count, "%d" description, "%T" title. Unknown values fill in
/// nothing; a line where no placeholder got a value becomes empty. The values are inserted
/// as they are (a "%" in a title is no placeholder).
std::string FillProgressText(const std::string& pattern, const DownloadProgress& progress);

} // namespace pages
