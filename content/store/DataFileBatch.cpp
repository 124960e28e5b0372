#include "content/store/DataFileBatch.h"

#include "content/store/DataFiles.h"
#include "platform/storage/core/DiskWrites.h"

#include <algorithm>
#include <filesystem>

namespace store {

HRESULT DataFileBatch::Write(const std::string& path, IStream* stream) {
  storage::PendingFile temporary;
  if (const HRESULT hr = WriteStreamToPendingFile(path, stream, temporary); FAILED(hr)) return hr;
  // The disk starts on the data now, so that the flush before the rename finds little to wait for.
  temporary.StartWriteback();
  std::erase_if(m_pending, [&](const storage::PendingFile& file) { return file.Target() == temporary.Target(); });
  m_pending.push_back(std::move(temporary));
  return S_OK;
}

HRESULT DataFileBatch::Publish() {
  std::vector<std::filesystem::path> oneTargetPerFolder;
  HRESULT result = S_OK;
  std::size_t published = 0;
  for (; published < m_pending.size(); ++published) {
    storage::PendingFile& file = m_pending[published];
    result = file.Publish(storage::core::FolderSync::kByCaller);
    if (FAILED(result)) break;
    const auto inFolder = [&](const std::filesystem::path& target) {
      return target.parent_path() == file.Target().parent_path();
    };
    if (std::none_of(oneTargetPerFolder.begin(), oneTargetPerFolder.end(), inFolder)) {
      oneTargetPerFolder.push_back(file.Target());
    }
  }
  // The renames made become durable together, also when a later file failed.
  for (const std::filesystem::path& target : oneTargetPerFolder) storage::core::SyncFolderOf(target);
  m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(published));
  return result;
}

} // namespace store
