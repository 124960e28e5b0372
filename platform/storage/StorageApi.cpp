/*
 * Creates and opens root storages, and turns any storage into the bytes of a compound file. The
 * entry points check their arguments and then build a root Element, which is either saved empty
 * through a Backing (create) or filled from one (open). MakeRoot then joins the tree, its backing
 * and a fresh TreeState into a TreeStorage, as the last step, so a failure before it leaves the
 * caller's pointer null. Failures in this later stage mostly go through Fail, which keeps the
 * reason for LastStorageError on the same thread.
 */
#include "platform/storage/StorageApi.h"

#include "platform/com/Border.h"
#include "platform/com/WideText.h"
#include "platform/storage/TreeStorage.h"
#include "platform/storage/internal/Backings.h"
#include "platform/storage/internal/CompoundFile.h"

#include <filesystem>
#include <memory>
#include <unistd.h>

using storage::internal::Backing;
using storage::internal::Element;

namespace {

// Written only by Fail: a success does not clear it, and the argument checks that return a code
// directly leave the older text in place. Read it only after a failure that sets it.
thread_local std::string t_lastError;

// The access mode is a number in the low two bits, not a set of flags: 0 reads, 1 writes, 2 does
// both, and 3 is no mode. With needWrite, 0 is refused too, since creating writes the file at
// once.
HRESULT CheckRootMode(DWORD mode, bool needWrite) {
  const DWORD access = mode & 0x3;
  if (access == 0x3) return STG_E_INVALIDFLAG;
  if (needWrite && access == STGM_READ) return STG_E_INVALIDFLAG;
  return S_OK;
}

// Hands `hr` back, so that a caller records the reason and returns in one statement.
HRESULT Fail(HRESULT hr, std::string why) {
  t_lastError = std::move(why);
  return hr;
}

/// Hands out a root over `root` saved through `backing` (may be null).
HRESULT MakeRoot(std::shared_ptr<Element> root, std::unique_ptr<Backing> backing, DWORD mode,
                 IStorage** storage) {
  // One TreeState for each root: everything opened below shares it, which is how a change deep in
  // the tree reaches the root's dirty mark. With a null backing, commits succeed without saving
  // anything.
  auto tree = std::make_shared<storage::internal::TreeState>();
  tree->backing = std::move(backing);
  tree->transacted = (mode & STGM_TRANSACTED) != 0;
  *storage = com::MakeObject<storage::TreeStorage>(std::move(root), std::move(tree), mode, true)
                 .Detach();
  return S_OK;
}

std::shared_ptr<Element> NewRootElement() {
  auto root = std::make_shared<Element>();
  root->type = STGTY_STORAGE;
  root->name = L"Root Entry";
  return root;
}

/// Loads the tree of `backing` and hands out a root over it.
HRESULT OpenRoot(std::unique_ptr<Backing> backing, DWORD mode, IStorage** storage) {
  auto root = NewRootElement();
  std::string error;
  // Loading comes before MakeRoot, so a file that cannot be read never gets a root object.
  if (HRESULT hr = backing->Load(*root, error); FAILED(hr)) return Fail(hr, error);
  return MakeRoot(std::move(root), std::move(backing), mode, storage);
}

std::filesystem::path NewTemporaryPath(HRESULT& hr) {
  std::string pattern = (std::filesystem::temp_directory_path() / "zolm-XXXXXX.stg").string();
  // The 4 is the length of the ".stg" suffix that mkstemps must leave alone. It fills in the X's
  // in place and creates the file, which keeps the name taken once the descriptor is closed; the
  // backing works from the path.
  const int fd = ::mkstemps(pattern.data(), 4);
  hr = fd < 0 ? STG_E_ACCESSDENIED : S_OK;
  if (fd >= 0) ::close(fd);
  return pattern;
}

} // namespace

HRESULT StgCreateDocfile(const OLECHAR* path, DWORD mode, DWORD, IStorage** storage) {
  if (!storage) return STG_E_INVALIDPOINTER;
  *storage = nullptr;
  if (HRESULT hr = CheckRootMode(mode, true); FAILED(hr)) return hr;
  return com::CallAtBorder([&] {
    HRESULT hr = S_OK;
    std::filesystem::path file;
    if (path) {
      file = com::ToUtf8(path);
      std::error_code ec;
      // The error_code overload does not throw. If the check itself fails it answers false, and
      // the Save below then decides whether the path can be written.
      if (std::filesystem::exists(file, ec) && !(mode & STGM_CREATE)) {
        return Fail(STG_E_FILEALREADYEXISTS, file.string() + " exists");
      }
    } else {
      file = NewTemporaryPath(hr);
      if (FAILED(hr)) return Fail(hr, "cannot make a temporary file");
    }
    auto root = NewRootElement();
    auto backing = std::make_unique<storage::internal::FileBacking>(file);
    // Saving the empty tree first means that a path which cannot be written fails here, not at the
    // first commit.
    if (hr = backing->Save(*root); FAILED(hr)) return Fail(hr, "cannot write " + file.string());
    return MakeRoot(std::move(root), std::move(backing), mode, storage);
  });
}

HRESULT StgOpenStorage(const OLECHAR* path, IStorage* priority, DWORD mode, void* snbExclude,
                       DWORD, IStorage** storage) {
  if (!storage) return STG_E_INVALIDPOINTER;
  *storage = nullptr;
  if (!path) return STG_E_INVALIDNAME;
  // Neither option is supported, so they are refused rather than silently ignored.
  if (priority || snbExclude) return STG_E_INVALIDFUNCTION;
  if (HRESULT hr = CheckRootMode(mode, false); FAILED(hr)) return hr;
  // Opening never makes or empties a file; that is left to StgCreateDocfile.
  if (mode & STGM_CREATE) return STG_E_INVALIDFLAG;
  return com::CallAtBorder([&] {
    return OpenRoot(std::make_unique<storage::internal::FileBacking>(com::ToUtf8(path)), mode,
                    storage);
  });
}

namespace storage {

HRESULT StgCreateDocfileOnStream(IStream* stream, DWORD mode, IStorage** storage) {
  if (!storage) return STG_E_INVALIDPOINTER;
  *storage = nullptr;
  if (!stream) return STG_E_INVALIDPOINTER;
  if (HRESULT hr = CheckRootMode(mode, true); FAILED(hr)) return hr;
  return com::CallAtBorder([&] {
    auto root = NewRootElement();
    auto backing = std::make_unique<internal::StreamBacking>(stream);
    // This replaces what the stream held already at creation, before any commit.
    if (HRESULT hr = backing->Save(*root); FAILED(hr)) return Fail(hr, "cannot write the stream");
    return MakeRoot(std::move(root), std::move(backing), mode, storage);
  });
}

HRESULT StgOpenStorageOnStream(IStream* stream, DWORD mode, IStorage** storage) {
  if (!storage) return STG_E_INVALIDPOINTER;
  *storage = nullptr;
  if (!stream) return STG_E_INVALIDPOINTER;
  if (HRESULT hr = CheckRootMode(mode, false); FAILED(hr)) return hr;
  return com::CallAtBorder(
      [&] { return OpenRoot(std::make_unique<internal::StreamBacking>(stream), mode, storage); });
}

HRESULT OpenStorageOnBytes(std::span<const std::uint8_t> bytes, DWORD mode, IStorage** storage) {
  if (!storage) return STG_E_INVALIDPOINTER;
  *storage = nullptr;
  if (HRESULT hr = CheckRootMode(mode, false); FAILED(hr)) return hr;
  return com::CallAtBorder([&] {
    auto root = NewRootElement();
    std::string error;
    if (HRESULT hr = internal::ReadCompoundFile(bytes, *root, error); FAILED(hr)) {
      return Fail(hr, error);
    }
    // No backing: the root lives in memory only, and Commit on it answers S_OK without writing.
    return MakeRoot(std::move(root), nullptr, mode, storage);
  });
}

HRESULT SaveStorageToBytes(IStorage* storage, std::vector<std::uint8_t>& bytes) {
  if (!storage) return STG_E_INVALIDPOINTER;
  return com::CallAtBorder([&] {
    // A storage of this framework is written straight from its element tree, so changes not yet
    // committed are included.
    if (auto* ours = dynamic_cast<TreeStorage*>(storage)) {
      return internal::WriteCompoundFile(ours->Content(), bytes);
    }
    com::ComPtr<IStorage> scratch;
    // For a foreign IStorage, a scratch root is filled through its own CopyTo. `root` is copied
    // into MakeRoot, not moved, because the filled tree is read through it afterwards.
    auto root = NewRootElement();
    HRESULT hr = MakeRoot(root, nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, scratch.Put());
    if (SUCCEEDED(hr)) hr = storage->CopyTo(0, nullptr, nullptr, scratch.Get());
    if (SUCCEEDED(hr)) hr = internal::WriteCompoundFile(*root, bytes);
    return hr;
  });
}

// The reference is to the calling thread's own string, which its next recorded failure overwrites;
// copy the text to keep it.
const std::string& LastStorageError() { return t_lastError; }

} // namespace storage
