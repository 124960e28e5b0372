/*
 * Appends one text record per dumped page to a file in the Zolm home folder, opening and closing
 * the file each time.
 */
#include "content/pathwardenview/TransformDump.h"

#include "platform/registry/Home.h"
#include "shared/settings/Settings.h"

#include <filesystem>
#include <fstream>
#include <mutex>

namespace pathwardenview {

std::string TransformDumpPath() { return (std::filesystem::path(registry::ZolmHome()) / "zolm_html.txt").string(); }

void DumpTransformedPage(const pathwarden::ContentUrlParts& page, const std::string& html) {
  // The suffix test is case-sensitive: a path ending in ".XML" is not dumped.
  if (!page.path.ends_with(".xml") || !settings::IsTransformedOutputDumped()) return;
  // Shared by all callers, so records from different threads do not interleave.
  static std::mutex lock;
  std::lock_guard<std::mutex> guard(lock);
  std::ofstream dump(TransformDumpPath(), std::ios::binary | std::ios::app);
  dump << std::string(32, '-') << "\n"
       << page.folder << ' ' << page.path << ' ' << page.packageGuid << "\n"
       << html << "\n\n\n";
}

} // namespace pathwardenview
