/*
 * Implements IStorage over a tree of Element nodes in memory. Calls change the nodes at once; the
 * root writes the whole tree through its backing on Commit or, when not transacted, on release.
 * All objects opened from one root share a TreeState, holding the dirty mark, the backing and the
 * sign that the root is gone. The openCount of an element makes opening exclusive and keeps open
 * elements from being replaced, renamed, moved or destroyed. Copies go through the target's
 * IStorage interface, so the target may be another implementation.
 */
#include "platform/storage/TreeStorage.h"

#include "platform/com/Border.h"
#include "platform/storage/MemoryStream.h"
#include "platform/storage/internal/Element.h"
#include "platform/storage/internal/ElementEnum.h"

#include <algorithm>

namespace storage {

using internal::Element;

namespace {

constexpr DWORD kAccessMask = 0x3;
constexpr DWORD kShareMask = 0x70;
constexpr DWORD kStgMoveCopy = 1;

// STGM_READ is 0 and cannot be tested as a bit, so the whole access field is compared; STGM_WRITE
// and STGM_READWRITE both pass.
bool TreeStorageCanWrite(DWORD mode) { return (mode & kAccessMask) != STGM_READ; }

// Children must be opened exclusively. The share field is compared as a whole:
// STGM_SHARE_EXCLUSIVE (0x10) passes, while 0 (no share flag) and STGM_SHARE_DENY_NONE (0x40) are
// refused.
HRESULT CheckChildMode(DWORD mode) {
  if ((mode & kAccessMask) == kAccessMask) return STG_E_INVALIDFLAG;
  if ((mode & kShareMask) != STGM_SHARE_EXCLUSIVE) return STG_E_INVALIDFLAG;
  return S_OK;
}

// `snbExclude` is an array of name pointers ended by a null pointer; a null array excludes
// nothing.
bool InExcludeList(void* snbExclude, std::wstring_view name) {
  for (auto** entry = static_cast<OLECHAR**>(snbExclude); entry && *entry; ++entry) {
    if (internal::NamesEqual(*entry, name)) return true;
  }
  return false;
}

// Compares nodes by address, not by name, so equal names elsewhere or in another tree do not
// match. Searches depth first and stops at the first hit.
bool IsSameOrBelow(const Element& top, const Element& candidate) {
  if (&top == &candidate) return true;
  return std::any_of(top.children.begin(), top.children.end(),
                     [&](const auto& child) { return IsSameOrBelow(*child, candidate); });
}

constexpr DWORD kChildWriteMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

HRESULT CopyStreamInto(const Element& source, std::wstring_view name, IStorage* target) {
  com::ComPtr<IStream> out;
  // CreateStream needs a terminated string, which a string_view does not promise.
  const std::wstring targetName(name);
  // STGM_CREATE makes the copy replace an element of the same name. A TreeStorage target refuses
  // that with STG_E_ACCESSDENIED while the old element is open.
  HRESULT hr = target->CreateStream(targetName.c_str(), kChildWriteMode | STGM_CREATE, 0, 0,
                                    out.Put());
  if (FAILED(hr)) return hr;
  // Creating the stream has already made an empty one, so there is nothing to write.
  if (source.bytes.empty()) return S_OK;
  ULONG written = 0;
  hr = out->Write(source.bytes.data(), static_cast<ULONG>(source.bytes.size()), &written);
  // A stream may report success after taking only part of the bytes; that counts as a failed copy.
  if (SUCCEEDED(hr) && written != source.bytes.size()) hr = STG_E_MEDIUMFULL;
  return hr;
}

// Declared ahead because it and CopyStorageInto call each other, one level of the tree per round.
HRESULT CopyChildrenInto(const Element& source, IStorage* target, bool streams, bool storages,
                         void* snbExclude);

HRESULT CopyStorageInto(const Element& source, std::wstring_view name, IStorage* target) {
  com::ComPtr<IStorage> out;
  const std::wstring targetName(name);
  // Storages merge: an existing storage of the name keeps what the copy does not replace.
  HRESULT hr = target->OpenStorage(targetName.c_str(), nullptr, kChildWriteMode, nullptr, 0,
                                   out.Put());
  // A TreeStorage also gives this answer when the name belongs to a stream. CreateStorage, called
  // without STGM_CREATE, then fails with STG_E_FILEALREADYEXISTS, so a storage never replaces a
  // stream there.
  if (hr == STG_E_FILENOTFOUND) {
    hr = target->CreateStorage(targetName.c_str(), kChildWriteMode, 0, 0, out.Put());
  }
  if (SUCCEEDED(hr)) hr = out->SetClass(source.clsid);
  // The caller's filters and exclude list hold for the top level only; below it everything is
  // copied.
  if (SUCCEEDED(hr)) hr = CopyChildrenInto(source, out.Get(), true, true, nullptr);
  return hr;
}

HRESULT CopyChildrenInto(const Element& source, IStorage* target, bool streams, bool storages,
                         void* snbExclude) {
  for (const auto& child : source.SortedChildren()) {
    if (InExcludeList(snbExclude, child->name)) continue;
    HRESULT hr = S_OK;
    if (child->type == STGTY_STREAM && streams) {
      hr = CopyStreamInto(*child, child->name, target);
    } else if (child->type == STGTY_STORAGE && storages) {
      hr = CopyStorageInto(*child, child->name, target);
    }
    // The first failure ends the copy; what was copied before it stays in the target.
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

} // namespace

TreeStorage::TreeStorage(std::shared_ptr<Element> element,
                         std::shared_ptr<internal::TreeState> tree, DWORD mode, bool isRoot)
    : m_element(std::move(element)), m_tree(std::move(tree)), m_mode(mode), m_isRoot(isRoot) {
  // Paired with the destructor. While the count is above 0, OpenElement and the calls that would
  // replace, move, rename or destroy the element refuse with STG_E_ACCESSDENIED.
  ++m_element->openCount;
}

TreeStorage::~TreeStorage() {
  --m_element->openCount;
  if (!m_isRoot) return;
  // A direct root saves what is still unsaved when it is released; a transacted one drops whatever
  // was not committed.
  if (m_tree->dirty && !m_tree->transacted && TreeStorageCanWrite(m_mode) && m_tree->backing) {
    m_tree->backing->Save(*m_element);
  }
  // Set after the save. Child objects may outlive the root because they share the TreeState, and
  // from here on their calls answer STG_E_REVERTED.
  m_tree->rootReleased = true;
}

HRESULT TreeStorage::CheckLive() const {
  // The root is exempt from rootReleased, which only its own destructor sets. A removed element
  // cuts off any storage still held on it.
  if (m_element->removed || (!m_isRoot && m_tree->rootReleased)) return STG_E_REVERTED;
  return S_OK;
}

HRESULT TreeStorage::CheckWritable() const {
  if (HRESULT hr = CheckLive(); FAILED(hr)) return hr;
  return TreeStorageCanWrite(m_mode) ? S_OK : STG_E_ACCESSDENIED;
}

// Both modes matter here: a new child must itself be opened for writing (else STG_E_INVALIDFLAG),
// and this storage must be writable (else STG_E_ACCESSDENIED). With STGM_CREATE an existing
// element of either type is replaced by a fresh node, so nothing of its content or class carries
// over.
HRESULT TreeStorage::CreateElement(LPCOLESTR name, DWORD mode, DWORD type,
                                   std::shared_ptr<Element>& created) {
  if (HRESULT hr = CheckLive(); FAILED(hr)) return hr;
  if (HRESULT hr = internal::CheckName(name); FAILED(hr)) return hr;
  if (HRESULT hr = CheckChildMode(mode); FAILED(hr)) return hr;
  if (!TreeStorageCanWrite(mode)) return STG_E_INVALIDFLAG;
  if (!TreeStorageCanWrite(m_mode)) return STG_E_ACCESSDENIED;
  const std::shared_ptr<Element> existing = m_element->Find(name);
  if (existing) {
    if (!(mode & STGM_CREATE)) return STG_E_FILEALREADYEXISTS;
    if (existing->openCount > 0) return STG_E_ACCESSDENIED;
  }
  return com::CallAtBorder([&] {
    auto element = std::make_shared<Element>();
    element->type = type;
    element->name = name;
    // Room is reserved before the old element goes, so the push_back below needs no allocation. A
    // shortage of memory therefore shows while the old element is still in the tree.
    m_element->children.reserve(m_element->children.size() + 1);
    if (existing) m_element->Remove(existing);
    m_element->children.push_back(element);
    m_tree->dirty = true;
    created = std::move(element);
  });
}

HRESULT TreeStorage::OpenElement(LPCOLESTR name, DWORD mode, DWORD type,
                                 std::shared_ptr<Element>& opened) {
  if (HRESULT hr = CheckLive(); FAILED(hr)) return hr;
  if (HRESULT hr = internal::CheckName(name); FAILED(hr)) return hr;
  if (HRESULT hr = CheckChildMode(mode); FAILED(hr)) return hr;
  if (mode & STGM_CREATE) return STG_E_INVALIDFLAG;
  std::shared_ptr<Element> element = m_element->Find(name);
  // An element of the other type counts as missing: opening a stream as a storage answers
  // STG_E_FILENOTFOUND.
  if (!element || element->type != type) return STG_E_FILENOTFOUND;
  // A child cannot gain more access than its parent: a read-only storage hands out read-only
  // children.
  if (TreeStorageCanWrite(mode) && !TreeStorageCanWrite(m_mode)) return STG_E_ACCESSDENIED;
  // One opener at a time, even if both would only read.
  if (element->openCount > 0) return STG_E_ACCESSDENIED;
  opened = std::move(element);
  return S_OK;
}

HRESULT TreeStorage::CreateStream(LPCOLESTR name, DWORD mode, DWORD, DWORD, IStream** stream) {
  if (!stream) return STG_E_INVALIDPOINTER;
  *stream = nullptr;
  std::shared_ptr<Element> element;
  if (HRESULT hr = CreateElement(name, mode, STGTY_STREAM, element); FAILED(hr)) return hr;
  // The stream shares the TreeState, so its writes mark the tree dirty and it stops working once
  // the root is released.
  return com::CallAtBorder(
      [&] { *stream = com::MakeObject<MemoryStream>(element, m_tree, mode).Detach(); });
}

HRESULT TreeStorage::OpenStream(LPCOLESTR name, void*, DWORD mode, DWORD, IStream** stream) {
  if (!stream) return STG_E_INVALIDPOINTER;
  *stream = nullptr;
  std::shared_ptr<Element> element;
  if (HRESULT hr = OpenElement(name, mode, STGTY_STREAM, element); FAILED(hr)) return hr;
  return com::CallAtBorder(
      [&] { *stream = com::MakeObject<MemoryStream>(element, m_tree, mode).Detach(); });
}

HRESULT TreeStorage::CreateStorage(LPCOLESTR name, DWORD mode, DWORD, DWORD, IStorage** storage) {
  if (!storage) return STG_E_INVALIDPOINTER;
  *storage = nullptr;
  std::shared_ptr<Element> element;
  if (HRESULT hr = CreateElement(name, mode, STGTY_STORAGE, element); FAILED(hr)) return hr;
  // The false marks a child: its Commit saves nothing, and its release leaves the rest of the tree
  // usable.
  return com::CallAtBorder(
      [&] { *storage = com::MakeObject<TreeStorage>(element, m_tree, mode, false).Detach(); });
}

HRESULT TreeStorage::OpenStorage(LPCOLESTR name, IStorage*, DWORD mode, void*, DWORD,
                                 IStorage** storage) {
  if (!storage) return STG_E_INVALIDPOINTER;
  *storage = nullptr;
  std::shared_ptr<Element> element;
  if (HRESULT hr = OpenElement(name, mode, STGTY_STORAGE, element); FAILED(hr)) return hr;
  return com::CallAtBorder(
      [&] { *storage = com::MakeObject<TreeStorage>(element, m_tree, mode, false).Detach(); });
}

HRESULT TreeStorage::CopyTo(DWORD excludeCount, const IID* excludeIids, void* snbExclude,
                            IStorage* target) {
  if (HRESULT hr = CheckLive(); FAILED(hr)) return hr;
  if (!target) return STG_E_INVALIDPOINTER;
  if (excludeCount && !excludeIids) return STG_E_INVALIDPOINTER;
  bool streams = true;
  bool storages = true;
  // Only these two ids have an effect; others are passed over. Excluding IID_IStorage, for
  // example, copies just the streams of this level.
  for (DWORD i = 0; i < excludeCount; ++i) {
    if (excludeIids[i] == IID_IStream) streams = false;
    if (excludeIids[i] == IID_IStorage) storages = false;
  }
  // Copying a storage into itself or into something below it would add to the tree while it is
  // being walked. Only a TreeStorage can share nodes with this one, so other targets need no
  // check.
  if (auto* ours = dynamic_cast<TreeStorage*>(target); ours && IsSameOrBelow(*m_element, *ours->m_element)) {
    return STG_E_ACCESSDENIED;
  }
  return com::CallAtBorder([&] {
    HRESULT hr = target->SetClass(m_element->clsid);
    if (SUCCEEDED(hr)) hr = CopyChildrenInto(*m_element, target, streams, storages, snbExclude);
    return hr;
  });
}

HRESULT TreeStorage::MoveElementTo(LPCOLESTR name, IStorage* target, LPCOLESTR newName,
                                   DWORD flags) {
  if (HRESULT hr = CheckLive(); FAILED(hr)) return hr;
  if (HRESULT hr = internal::CheckName(name); FAILED(hr)) return hr;
  if (HRESULT hr = internal::CheckName(newName); FAILED(hr)) return hr;
  if (!target) return STG_E_INVALIDPOINTER;
  const std::shared_ptr<Element> element = m_element->Find(name);
  if (!element) return STG_E_FILENOTFOUND;
  if (element->openCount > 0) return STG_E_ACCESSDENIED;
  // Here the test starts at the moved element, not at this storage: moving it within this storage
  // or to a sibling is allowed, moving it into itself is not.
  if (auto* ours = dynamic_cast<TreeStorage*>(target); ours && IsSameOrBelow(*element, *ours->m_element)) {
    return STG_E_ACCESSDENIED;
  }
  // Without this, moving a stream onto itself would replace it with its copy and then destroy that
  // copy by name.
  if (target == this && internal::NamesEqual(name, newName)) return S_OK;
  // A copy only reads this storage, but a move also deletes from it. Checking now avoids leaving a
  // copy behind when the deletion would be refused.
  if (!(flags & kStgMoveCopy) && !TreeStorageCanWrite(m_mode)) return STG_E_ACCESSDENIED;
  HRESULT hr = com::CallAtBorder([&] {
    return element->type == STGTY_STREAM ? CopyStreamInto(*element, newName, target)
                                         : CopyStorageInto(*element, newName, target);
  });
  // The source goes only after the whole copy succeeded, so a failed move loses nothing here,
  // though the target may hold part of the copy.
  if (SUCCEEDED(hr) && !(flags & kStgMoveCopy)) hr = DestroyElement(name);
  return hr;
}

HRESULT TreeStorage::Commit(DWORD) {
  if (HRESULT hr = CheckLive(); FAILED(hr)) return hr;
  // A child's changes are already in the shared tree, so its Commit has nothing to do and answers
  // S_OK; only the root's Commit reaches the backing.
  if (!m_isRoot || !TreeStorageCanWrite(m_mode) || !m_tree->backing || !m_tree->dirty) return S_OK;
  const HRESULT hr = com::CallAtBorder([&] { return m_tree->backing->Save(*m_element); });
  // After a failed save the tree stays dirty, so a later Commit tries again, as does the release
  // of a direct root.
  if (SUCCEEDED(hr)) m_tree->dirty = false;
  return hr;
}

HRESULT TreeStorage::Revert() {
  if (HRESULT hr = CheckLive(); FAILED(hr)) return hr;
  // Changes to a direct storage are not held back for undoing, so only a transacted root with a
  // backing has a saved state to return to.
  if (!m_isRoot || !m_tree->transacted || !m_tree->backing) return S_OK;
  return com::CallAtBorder([&] {
    Element fresh;
    fresh.type = STGTY_STORAGE;
    std::string error;
    // Loaded into a separate element first: if the saved file cannot be read, the current tree
    // stays as it is.
    if (HRESULT hr = m_tree->backing->Load(fresh, error); FAILED(hr)) return hr;
    // Walks a copy of the list because Remove changes the original. The children go through
    // Remove, as in DestroyElement, so objects still open on them do not carry on with nodes
    // outside the tree.
    for (const auto& child : std::vector(m_element->children)) m_element->Remove(child);
    m_element->children = std::move(fresh.children);
    m_element->clsid = fresh.clsid;
    m_tree->dirty = false;
    return S_OK;
  });
}

HRESULT TreeStorage::EnumElements(DWORD, void*, DWORD, IEnumSTATSTG** enumerator) {
  if (!enumerator) return STG_E_INVALIDPOINTER;
  *enumerator = nullptr;
  if (HRESULT hr = CheckLive(); FAILED(hr)) return hr;
  return com::CallAtBorder([&] {
    *enumerator = com::MakeObject<internal::ElementEnum>(m_element->SortedChildren()).Detach();
  });
}

HRESULT TreeStorage::DestroyElement(LPCOLESTR name) {
  if (HRESULT hr = CheckWritable(); FAILED(hr)) return hr;
  if (HRESULT hr = internal::CheckName(name); FAILED(hr)) return hr;
  // This shared_ptr keeps the node alive while Remove takes it out of the tree.
  const std::shared_ptr<Element> element = m_element->Find(name);
  if (!element) return STG_E_FILENOTFOUND;
  if (element->openCount > 0) return STG_E_ACCESSDENIED;
  m_element->Remove(element);
  m_tree->dirty = true;
  return S_OK;
}

HRESULT TreeStorage::RenameElement(LPCOLESTR oldName, LPCOLESTR newName) {
  if (HRESULT hr = CheckWritable(); FAILED(hr)) return hr;
  if (HRESULT hr = internal::CheckName(oldName); FAILED(hr)) return hr;
  if (HRESULT hr = internal::CheckName(newName); FAILED(hr)) return hr;
  const std::shared_ptr<Element> element = m_element->Find(oldName);
  if (!element) return STG_E_FILENOTFOUND;
  const std::shared_ptr<Element> clash = m_element->Find(newName);
  // Finding the element itself under the new name is no clash, so renaming it to a name that
  // compares equal to its old one is allowed.
  if (clash && clash != element) return STG_E_ACCESSDENIED;
  if (element->openCount > 0) return STG_E_ACCESSDENIED;
  return com::CallAtBorder([&] {
    element->name = newName;
    m_tree->dirty = true;
  });
}

HRESULT TreeStorage::SetElementTimes(LPCOLESTR name, const LONGLONG* ctime, const LONGLONG* atime,
                                     const LONGLONG* mtime) {
  if (HRESULT hr = CheckWritable(); FAILED(hr)) return hr;
  // A null name means this storage itself; otherwise a direct child is looked up. Null time
  // pointers leave their time unchanged, but the tree is marked dirty even if all three are null.
  std::shared_ptr<Element> element = m_element;
  if (name) {
    if (HRESULT hr = internal::CheckName(name); FAILED(hr)) return hr;
    element = m_element->Find(name);
    if (!element) return STG_E_FILENOTFOUND;
  }
  if (ctime) element->ctime = *ctime;
  if (atime) element->atime = *atime;
  if (mtime) element->mtime = *mtime;
  m_tree->dirty = true;
  return S_OK;
}

HRESULT TreeStorage::SetClass(REFCLSID classId) {
  if (HRESULT hr = CheckWritable(); FAILED(hr)) return hr;
  m_element->clsid = classId;
  m_tree->dirty = true;
  return S_OK;
}

HRESULT TreeStorage::SetStateBits(DWORD stateBits, DWORD mask) {
  if (HRESULT hr = CheckWritable(); FAILED(hr)) return hr;
  // Only bits in the mask change. With 0x0C stored, stateBits 0x02 and mask 0x06, 0x0C & ~0x06
  // gives 0x08, and adding 0x02 gives 0x0A.
  m_element->stateBits = (m_element->stateBits & ~mask) | (stateBits & mask);
  m_tree->dirty = true;
  return S_OK;
}

HRESULT TreeStorage::Stat(STATSTG* statstg, DWORD statFlag) {
  if (HRESULT hr = CheckLive(); FAILED(hr)) return hr;
  return com::CallAtBorder([&] {
    // A root with a backing reports the backing's name, such as the path of a temporary file its
    // creator did not choose; other storages report their element's name.
    const std::wstring name =
        m_isRoot && m_tree->backing ? m_tree->backing->Name() : m_element->name;
    return internal::FillStat(*m_element, name, m_mode, statFlag, statstg);
  });
}

} // namespace storage
