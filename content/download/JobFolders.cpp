#include "content/download/JobFolders.h"

#include "content/download/DownloadError.h"
#include "platform/com/Guid.h"
#include "platform/sys/CommonAppData.h"

namespace download {

std::string MakeSharedDataFolder(std::string_view relative) {
  const sys::PathResult data = sys::CommonAppDataFolder();
  if (!data) RaiseError(E_FAIL);
  std::string path = data.path;
  while (!relative.empty()) {
    const std::size_t slash = relative.find('/');
    const std::string_view level = relative.substr(0, slash);
    relative = slash == std::string_view::npos ? std::string_view() : relative.substr(slash + 1);
    if (level.empty()) continue;
    path += '/';
    path += level;
    if (!sys::EnsurePrivateFolder(path)) RaiseError(E_FAIL);
  }
  return path;
}

std::string MakeJobTempFileName() {
  GUID id;
  if (FAILED(CoCreateGuid(&id))) RaiseError(E_FAIL);
  return MakeSharedDataFolder(kJobTempFolder) + "/" + com::GuidToString(id) + ".tmp";
}

void OpenJobList(CAsyncJobList& list) {
  list.SetFolder(MakeSharedDataFolder(kJobListFolder).c_str());
  list.LoadList();
}

} // namespace download
