/*
 * Computes the overall percentage and fills the dialog's text patterns from one progress record. A
 * line is shown only if some placeholder in it received text.
 */
#include "content/pages/download/DownloadProgressText.h"

#include "content/pages/TextReplace.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace pages {

namespace {

// Counts 1000 bytes to the kilobyte: 2500 gives "2", while 0 gives "1".
std::string Kilobytes(long bytes) { return bytes == -1 ? std::string() : std::to_string(std::max(1L, bytes / 1000)); }

} // namespace

int OverallPosition(const DownloadProgress& progress) {
  const long files = progress.fileCount > 0 ? progress.fileCount : 10;
  // With file index 1 of 3 at 50 percent, done is 33 and the current share 16, so the position is
  // 49 rather than 50.
  const long done = progress.fileIndex * 100L / files;
  return static_cast<int>(progress.percent == -1 ? done : progress.percent / files + done);
}

std::string FillProgressText(const std::string& pattern, const DownloadProgress& progress) {
  const bool countKnown = progress.fileCount != -1;
  // Replacement runs in this order over the same text; the title is last, so no later key searches
  // what it inserted.
  const std::array<std::pair<std::string_view, std::string>, 10> values{{
      {"%P", std::to_string(OverallPosition(progress))},
      {"%p", progress.percent == -1 ? std::string() : std::to_string(progress.percent)},
      {"%bC", Kilobytes(progress.bytesDone)},
      {"%bT", Kilobytes(progress.bytesTotal)},
      {"%BC", std::to_string(progress.bytesDone)},
      {"%r", std::string()},
      {"%n", countKnown ? std::to_string(progress.fileIndex + 1) : std::string()},
      {"%N", countKnown ? std::to_string(progress.fileCount) : std::string()},
      {"%d", progress.description.value_or("")},
      {"%T", progress.title},
  }};
  std::string text = pattern;
  int filled = 0;
  for (const auto& [key, value] : values) {
    const int replaced = ReplaceAll(text, key, value);
    // Only non-empty values count, so "File: %n of %N" vanishes when the count is unknown.
    if (!value.empty()) filled += replaced;
  }
  return filled ? text : std::string();
}

} // namespace pages
