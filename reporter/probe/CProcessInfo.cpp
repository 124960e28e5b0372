/*
 * Lists the modules loaded into the calling process and renders one item for each. CollectModule
 * first copies the paths inside the loader's callback; only after that walk has ended does Render
 * look up versions and build the text.
 */
#include "reporter/probe/CProcessInfo.h"

#include "platform/sys/ModulePath.h"
#include "shared/files/FileVersion.h"

#include <link.h>

namespace probe {
namespace {

constexpr std::size_t kMaxModules = 1024;

int CollectModule(dl_phdr_info* info, std::size_t, void* data) {
  auto& paths = *static_cast<std::vector<std::string>*>(data);
  // A non-zero result ends dl_iterate_phdr, so the list stops at 1024 paths.
  if (paths.size() >= kMaxModules) return 1;
  // The program itself comes first and has no name of its own in the list.
  const std::string name = info->dlpi_name ? info->dlpi_name : "";
  if (!name.empty()) paths.push_back(name);
  else if (paths.empty()) paths.push_back(sys::ProgramPath());
  return 0;
}

} // namespace

void CProcessInfo::Render() {
  std::vector<std::string> paths;
  ::dl_iterate_phdr(&CollectModule, &paths);
  for (const std::string& path : paths) {
    // A path without a slash serves as its own file name.
    const std::size_t slash = path.rfind('/');
    RenderItem([&](int letter) -> std::string {
      switch (letter) {
        case 0: return slash == std::string::npos ? path : path.substr(slash + 1);
        case 1: return path;
        case 2: return files::GetFileVersionText(path);
      }
      return {};
    });
  }
}

} // namespace probe
