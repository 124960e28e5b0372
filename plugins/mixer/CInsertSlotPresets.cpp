// Named presets of an insert effect in the file "amixfx.stg" beside the mixer: a storage per
// half of the effect's class id, one stream per preset holding the effect's saved state.
#include "plugins/mixer/CInsertSlot.h"

#include "plugins/mixer/MixerOwner.h"
#include "plugins/mixer/MixerStorage.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/WideText.h"
#include "platform/storage/FileStream.h"
#include "platform/storage/StorageApi.h"

namespace mixer {

namespace {

constexpr const char* kPresetFile = "amixfx.stg";

// The result code is dropped: a file that is missing or cannot be opened shows only as a null
// pointer, which callers have to test for.
com::ComPtr<IStorage> OpenPresetFile(const std::string& path, DWORD mode) {
  com::ComPtr<IStorage> root;
  const std::wstring wide = com::FromUtf8(path);
  StgOpenStorage(wide.c_str(), nullptr, mode, nullptr, 0, root.Put());
  return root;
}

}  // namespace

std::string CInsertSlot::GetPresetFilePath() const {
  return m_owner ? m_owner->ModuleFolder() + kPresetFile : std::string();
}

bool CInsertSlot::PresetStorageNames(std::string& outer, std::string& inner) const {
  std::string plain;
  // An element name in a compound file holds at most 31 characters, so the 32 digits cannot name
  // one storage. They are split into an outer name of digits 1 to 16 and an inner name of digits
  // 17 to 32.
  if (!GetClassIdString(plain, true) || plain.size() != 32) return false;
  outer = plain.substr(0, 16);
  inner = plain.substr(16);
  return true;
}

void CInsertSlot::EnumPresets(std::vector<std::string>& names) const {
  const std::string path = GetPresetFilePath();
  std::string outerName, innerName;
  if (path.empty() || !PresetStorageNames(outerName, innerName)) return;
  com::ComPtr<IStorage> root = OpenPresetFile(path, kOpenMode);
  com::ComPtr<IStorage> outer = OpenChildStorage(root.Get(), outerName);
  com::ComPtr<IStorage> inner = OpenChildStorage(outer.Get(), innerName);
  com::ComPtr<IEnumSTATSTG> elements;
  if (!inner || FAILED(inner->EnumElements(0, nullptr, 0, elements.Put())) || !elements) return;
  // Cleared only once the enumeration is open, so every earlier return leaves the caller's list
  // untouched.
  names.clear();
  STATSTG stat{};
  while (elements->Next(1, &stat, nullptr) == S_OK) {
    if (stat.pwcsName) {
      names.push_back(com::ToUtf8(stat.pwcsName));
      // The enumerator allocates each name and the caller has to free it. The record is reset
      // afterwards so that the freed pointer is not carried into the next round.
      CoTaskMemFree(stat.pwcsName);
    }
    stat = STATSTG{};
  }
}

bool CInsertSlot::LoadPreset(const std::string& name) {
  const std::string path = GetPresetFilePath();
  std::string outerName, innerName;
  if (path.empty() || !PresetStorageNames(outerName, innerName)) return false;
  com::ComPtr<IStorage> root = OpenPresetFile(path, kOpenMode);
  com::ComPtr<IStorage> outer = OpenChildStorage(root.Get(), outerName);
  com::ComPtr<IStorage> inner = OpenChildStorage(outer.Get(), innerName);
  com::ComPtr<IStream> stream = OpenChildStream(inner.Get(), name);
  return stream && SUCCEEDED(LoadEffectState(stream.Get()));
}

// An empty result covers several cases: no path, storages that cannot be made, a failed commit, or
// edits that saved nothing, such as a list of deletions.
std::string CInsertSlot::EditPresets(const std::vector<PresetEdit>& edits) {
  const std::string path = GetPresetFilePath();
  std::string outerName, innerName;
  if (path.empty() || !PresetStorageNames(outerName, innerName)) return {};
  com::ComPtr<IStorage> root = OpenPresetFile(path, kOpenMode);
  if (!root) {
    const std::wstring wide = com::FromUtf8(path);
    if (FAILED(StgCreateDocfile(wide.c_str(), kCreateMode, 0, root.Put()))) return {};
  }
  com::ComPtr<IStorage> outer = OpenChildStorage(root.Get(), outerName);
  // Created only when opening failed, so the presets already stored under this class stay in
  // place.
  if (!outer) outer = CreateChildStorage(root.Get(), outerName);
  com::ComPtr<IStorage> inner = OpenChildStorage(outer.Get(), innerName);
  if (!inner) inner = CreateChildStorage(outer.Get(), innerName);
  if (!inner) return {};

  std::string saved;
  for (const PresetEdit& edit : edits) {
    if (edit.remove) {
      // The result is ignored: deleting a name that does not exist does not stop the edits after
      // it.
      inner->DestroyElement(ElementName(edit.name).c_str());
      continue;
    }
    com::ComPtr<IStream> stream = CreateChildStream(inner.Get(), edit.name);
    // A failed save leaves the earlier name standing. If "A" is saved and "B" then fails, the
    // method still returns "A".
    if (stream && SUCCEEDED(SaveEffectState(stream.Get(), TRUE))) saved = edit.name;
  }
  // The children are let go first, then the root is committed and released. The order matters for
  // CompactPresetFile, which reopens the same path denying other writers and would fail while this
  // writable root was still open.
  inner = nullptr;
  outer = nullptr;
  if (FAILED(root->Commit(0))) return {};
  root = nullptr;
  // The presets are already committed here, so a failed compaction loses only the space saving and
  // the saved name is still returned.
  if (!saved.empty()) CompactPresetFile();
  return saved;
}

bool CInsertSlot::CompactPresetFile() const {
  const std::string path = GetPresetFilePath();
  if (path.empty()) return false;
  // The copy goes to a file stream, which replaces the file in one step only once the whole
  // copy is written and flushed; a failure leaves the file as it was.
  com::ComPtr<IStream> file;
  {
    com::ComPtr<IStorage> source = OpenPresetFile(path, STGM_READ | STGM_SHARE_DENY_WRITE);
    if (!source) return false;
    com::ComPtr<IStorage> copy;
    // The steps run in order and stop at the first failure. The inner scope then closes both
    // storages before the file stream is committed, so this method no longer holds the old file
    // open when it is replaced.
    if (FAILED(storage::CreateFileStream(path, STGM_CREATE | STGM_READWRITE, file.Put())) ||
        FAILED(storage::StgCreateDocfileOnStream(file.Get(), kCreateMode, copy.Put())) ||
        FAILED(source->CopyTo(0, nullptr, nullptr, copy.Get())) || FAILED(copy->Commit(0))) {
      return false;
    }
  }
  return SUCCEEDED(file->Commit(STGC_DEFAULT));
}

}  // namespace mixer
