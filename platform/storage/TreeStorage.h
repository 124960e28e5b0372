#pragma once
// TreeStorage: IStorage over a storage element of an in-memory tree. The root of a tree may
// have a backing (a file, a stream) that Commit writes the whole tree to as a compound file.
//
// Modes: sub-elements are opened and created with STGM_SHARE_EXCLUSIVE (else
// STG_E_INVALIDFLAG), and an element already open cannot be opened, replaced, renamed or
// destroyed (STG_E_ACCESSDENIED). Access bits: STGM_READ, STGM_WRITE, STGM_READWRITE; writing
// through a read-only handle, or opening for writing below one, is STG_E_ACCESSDENIED.
// A root opened without STGM_TRANSACTED is direct: its changes are also saved when the root's
// last reference goes; a transacted root saves only on Commit, and Revert rereads the backing.
// Handles below a released root, or on a destroyed element, answer STG_E_REVERTED.
//
// Threads: one tree (the root and everything opened from it) is used by one thread at a time.

#include "platform/com/ComObject.h"
#include "platform/com/Storage.h"

#include <memory>

namespace storage {

namespace internal {
struct Element;
struct TreeState;
} // namespace internal

class TreeStorage final : public com::ComObject<IStorage> {
 public:
  /// A handle on `element` of `tree`, open with `mode`; `isRoot` for the tree's root.
  TreeStorage(std::shared_ptr<internal::Element> element, std::shared_ptr<internal::TreeState> tree,
              DWORD mode, bool isRoot);
  /// A direct, writable root with unsaved changes saves them here (failures cannot be
  /// reported: call Commit to know).
  ~TreeStorage() override;

  HRESULT CreateStream(LPCOLESTR name, DWORD mode, DWORD reserved1, DWORD reserved2,
                       IStream** stream) override;
  HRESULT OpenStream(LPCOLESTR name, void* reserved1, DWORD mode, DWORD reserved2,
                     IStream** stream) override;
  HRESULT CreateStorage(LPCOLESTR name, DWORD mode, DWORD reserved1, DWORD reserved2,
                        IStorage** storage) override;
  HRESULT OpenStorage(LPCOLESTR name, IStorage* priority, DWORD mode, void* snbExclude,
                      DWORD reserved, IStorage** storage) override;
  /// Copies the class, every stream and (merged) every storage into `target`, skipping the
  /// names of the null-terminated `snbExclude` list and all streams or storages when
  /// IID_IStream or IID_IStorage is among `excludeIids`. Copying into itself or below itself
  /// is STG_E_ACCESSDENIED.
  HRESULT CopyTo(DWORD excludeCount, const IID* excludeIids, void* snbExclude,
                 IStorage* target) override;
  /// flags: 0 moves, 1 (STGMOVE_COPY) copies.
  HRESULT MoveElementTo(LPCOLESTR name, IStorage* target, LPCOLESTR newName, DWORD flags) override;
  HRESULT Commit(DWORD commitFlags) override;
  HRESULT Revert() override;
  HRESULT EnumElements(DWORD reserved1, void* reserved2, DWORD reserved3,
                       IEnumSTATSTG** enumerator) override;
  HRESULT DestroyElement(LPCOLESTR name) override;
  HRESULT RenameElement(LPCOLESTR oldName, LPCOLESTR newName) override;
  HRESULT SetElementTimes(LPCOLESTR name, const LONGLONG* ctime, const LONGLONG* atime,
                          const LONGLONG* mtime) override;
  HRESULT SetClass(REFCLSID classId) override;
  HRESULT SetStateBits(DWORD stateBits, DWORD mask) override;
  HRESULT Stat(STATSTG* statstg, DWORD statFlag) override;

  /// The element this handle stands on. [same thread]
  const internal::Element& Content() const { return *m_element; }

 private:
  HRESULT CheckLive() const;
  HRESULT CheckWritable() const;
  HRESULT CreateElement(LPCOLESTR name, DWORD mode, DWORD type,
                        std::shared_ptr<internal::Element>& created);
  HRESULT OpenElement(LPCOLESTR name, DWORD mode, DWORD type,
                      std::shared_ptr<internal::Element>& opened);

  std::shared_ptr<internal::Element> m_element;
  std::shared_ptr<internal::TreeState> m_tree;
  DWORD m_mode;
  bool m_isRoot;
};

} // namespace storage
