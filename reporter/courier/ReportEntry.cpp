/*
 * Plain functions without shared state that turn a report file's path or bytes into what the page
 * shows; only ReadReportFile touches the disk.
 */
#include "reporter/courier/ReportEntry.h"

#include "shared/markup/HtmlEscape.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace courier {

std::string DataDumpCaption(std::string_view path) {
  // Without a '/' rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
  std::string_view name = path.substr(path.rfind('/') + 1);
  if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(0, dot);
  if (name.starts_with("Zolm_")) name.remove_prefix(5);
  std::string caption(name);
  std::replace(caption.begin(), caption.end(), '_', ' ');
  return caption;
}

int DumpBlockHeight(std::size_t entryCount) {
  constexpr int kLeast = 18;
  // Computed signed: 13 entries give 220 - 234 = -14, which selects kLeast, where unsigned
  // arithmetic would wrap to a huge height.
  const long long height = 220 - 18 * static_cast<long long>(entryCount);
  return height > 0 ? static_cast<int>(height) : kLeast;
}

std::string DumpBlockHtml(std::size_t index, std::string_view caption, int height) {
  const std::string i = std::to_string(index);
  return "<div class='data_dump'><a href='javascript:expose_dump(" + i + ")' hidefocus>" + markup::EscapeHtml(caption) +
         "</a><pre id='dump" + i + "' style='height: " + std::to_string(height) + "px;'>\n</pre></div>\n";
}

std::vector<std::string> CrashDumpLines(std::string_view bytes) {
  constexpr std::size_t kLineBytes = 64;
  std::vector<std::string> lines;
  // 130 bytes give lines of 64, 64 and 2 bytes; substr shortens the last one by itself.
  for (std::size_t at = 0; at < bytes.size(); at += kLineBytes) {
    std::string line(bytes.substr(at, kLineBytes));
    for (char& c : line)
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '.';
    lines.push_back(line + "\n");
  }
  return lines;
}

} // namespace courier

namespace courier {

bool ReadReportFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  // An empty file inserts nothing and sets only the fail bit of `text`, so `bytes` stays empty and
  // the result is still true.
  text << in.rdbuf();
  bytes = text.str();
  return true;
}

} // namespace courier
