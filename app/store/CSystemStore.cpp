/*
 * Loads and saves the store's three lists as sub-storages of one compound file. Loading from a
 * file or from bytes ends in LoadFromRoot, where a null root stands for a store that is absent or
 * cannot be opened and leads to the defaults. The lists are read independently, so one that fails
 * does not stop the others. Save builds the whole compound file in memory and only then replaces
 * the file on disk.
 */
#include "app/store/CSystemStore.h"

#include "platform/archive/ArchiveGuard.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/StreamBytes.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/MemoryStream.h"
#include "platform/storage/StorageApi.h"
#include "project/StorageIo.h"

namespace app {

namespace {

constexpr DWORD kOpenMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

/// A tone map as a store item, so that it is read and written as the other lists are.
class ToneMapItem final : public CStoreItem {
 public:
  hostmidi::CToneMapEntry entry;
  void Serialize(CArchive& ar) override { entry.Serialize(ar); }
};

com::ComPtr<IStorage> OpenRoot(std::span<const std::uint8_t> bytes) {
  com::ComPtr<IStorage> root;
  // Success is judged by the pointer alone; LoadFromRoot takes null as no store.
  storage::OpenStorageOnBytes(bytes, kOpenMode, root.Put());
  return root;
}

} // namespace

void CSystemStore::AddDefaultToneMaps() {
  if (m_outputs) m_toneMaps.InitFromOutputPorts(*m_outputs);
}

bool CSystemStore::LoadToneMaps(IStorage* storage) {
  std::vector<std::unique_ptr<ToneMapItem>> items;
  const bool read = storage && ReadStoreItems(storage, items, [] {
    return std::make_unique<ToneMapItem>();
  });
  // This runs after a failed read too, since the items loaded before the failure are kept.
  for (auto& item : items) m_toneMaps.Entries().push_back(std::move(item->entry));
  return read;
}

bool CSystemStore::SaveToneMaps(IStorage* storage) {
  ToneMapItem item;
  for (unsigned i = 0; i < m_toneMaps.Entries().size(); ++i) {
    // The entry is copied into a store item because SaveToStream belongs to CStoreItem; one item
    // serves the whole loop.
    item.entry = m_toneMaps.Entries()[i];
    if (!item.SaveToStream(storage, i)) return false;
  }
  return true;
}

bool CSystemStore::Load(const std::string& folder, bool hasMainWindow) {
  std::vector<std::uint8_t> bytes;
  if (FAILED(storage::ReadFileContent(folder + kFileName, bytes))) return LoadFromRoot(nullptr, hasMainWindow);
  return LoadFromBytes(bytes, hasMainWindow);
}

bool CSystemStore::LoadFromBytes(std::span<const std::uint8_t> bytes, bool hasMainWindow) {
  // The temporary pointer from OpenRoot lives until the call returns, so the root stays open while
  // the lists load.
  return LoadFromRoot(OpenRoot(bytes).Get(), hasMainWindow);
}

bool CSystemStore::LoadFromRoot(IStorage* root, bool hasMainWindow) {
  if (!root) {
    AddDefaultToneMaps();
    if (hasMainWindow) CollectShortcutCommands(nullptr, true);
    return false;
  }
  m_layouts.Load(project::OpenChildStorage(root, CWindowLayoutList::kName).Get());

  m_toneMaps.Entries().clear();
  if (!LoadToneMaps(project::OpenChildStorage(root, L"Tone Map").Get()))
    AddDefaultToneMaps();

  m_groups.clear();
  com::ComPtr<IStorage> accel = project::OpenChildStorage(root, kShortcutListName);
  const bool groupsRead = accel && ReadStoreItems(accel.Get(), m_groups, [] {
    return std::make_unique<CShortcutGroup>();
  });
  if (groupsRead) {
    // Passing false keeps the stored keys while commands new to the menu or the strings gain
    // entries. That call then leaves the table alone, so it is rebuilt right after.
    if (hasMainWindow) CollectShortcutCommands(nullptr, false);
    RebuildAcceleratorTable();
  } else if (hasMainWindow) {
    // Groups from a partial read stay in the list, and the collected commands are merged into
    // them.
    CollectShortcutCommands(nullptr, true);
  }
  return true;
}

bool CSystemStore::Save(const std::string& folder) {
  com::ComPtr<IStream> memory;
  com::ComPtr<IStorage> root;
  if (FAILED(storage::CreateMemoryStream(memory.Put())) ||
      FAILED(storage::StgCreateDocfileOnStream(memory.Get(), kOpenMode | STGM_CREATE, root.Put())))
    return false;
  // Each child storage pointer goes out of scope with its `if`, before the root is turned into
  // bytes.
  if (auto layouts = project::CreateChildStorage(root.Get(), CWindowLayoutList::kName))
    WriteStoreItems(layouts.Get(), m_layouts.layouts);
  if (auto toneMaps = project::CreateChildStorage(root.Get(), L"Tone Map"))
    SaveToneMaps(toneMaps.Get());
  bool groupsWritten = false;
  if (auto accel = project::CreateChildStorage(root.Get(), kShortcutListName))
    groupsWritten = WriteStoreItems(accel.Get(), m_groups);
  std::vector<std::uint8_t> bytes;
  if (FAILED(storage::SaveStorageToBytes(root.Get(), bytes))) return false;
  if (FAILED(storage::ReplaceFileContent(folder + kFileName, bytes))) return false;
  return groupsWritten;
}

} // namespace app
