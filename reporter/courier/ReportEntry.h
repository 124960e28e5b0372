#pragma once
// One file of an error report and how the report page names and shows it. [any thread]

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace courier {

struct ReportEntry {
  bool isCrashDump = false;  ///< attached to the mail; a text file goes into its body
  std::string path;          ///< full path
  std::string caption;       ///< display name
};

inline constexpr char kCrashDumpCaption[] = "Crash Dump";

/// The caption of a data dump: the file name without folder and extension, a leading "Zolm_"
/// removed and underscores as blanks ("Zolm_process_list.txt" reads "process list").
std::string DataDumpCaption(std::string_view path);

/// The height in pixels of each dump block when the page shows `entryCount` blocks:
/// 220 - 18 x n while that is above 0, else 18.
int DumpBlockHeight(std::size_t entryCount);

/// The HTML of the block of entry `index` (its header link and its empty "dump" + index
/// block), `height` pixels high.
std::string DumpBlockHtml(std::size_t index, std::string_view caption, int height);

/// A crash dump as the page shows it: one line per 64 bytes, each non-printable byte as '.',
/// each line ended by a line end.
std::vector<std::string> CrashDumpLines(std::string_view bytes);

} // namespace courier

namespace courier {
/// The whole file at `path` into `bytes`; false (and `bytes` empty) when it cannot be read.
bool ReadReportFile(const std::string& path, std::string& bytes);
} // namespace courier
