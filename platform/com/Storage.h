/*
 * Declares the interfaces through which a caller walks and edits a tree of named elements. An
 * IStorage gives out streams for data and further IStorage objects for subtrees, and EnumElements
 * lists its children as STATSTG records. Every object returned through an out pointer is a counted
 * COM reference that the receiver must release. A mode argument combines one access value, one
 * sharing value and optional flags from STGM.
 */
#pragma once
// IStorage: a tree of named storages and streams (structured storage), and the STGM mode bits.
// Element names are at most 31 characters and compared without regard to case.

#include "platform/com/Stream.h"

enum STGM : DWORD {
  // The access values 0, 1 and 2 are alternatives, not independent bits: READWRITE is 2, not READ
  // | WRITE, which would be 1.
  STGM_READ = 0x00000000,
  STGM_WRITE = 0x00000001,
  STGM_READWRITE = 0x00000002,
  // The sharing values form one field. DENY_READ (0x30) contains the bits of both DENY_WRITE
  // (0x20) and EXCLUSIVE (0x10), so mask with 0x70 and compare for equality instead of testing
  // single bits.
  STGM_SHARE_DENY_NONE = 0x00000040,
  STGM_SHARE_DENY_READ = 0x00000030,
  STGM_SHARE_DENY_WRITE = 0x00000020,
  STGM_SHARE_EXCLUSIVE = 0x00000010,
  STGM_PRIORITY = 0x00040000,
  STGM_CREATE = 0x00001000,
  STGM_CONVERT = 0x00020000,
  // Zero, like STGM_DIRECT and STGM_READ, so it cannot be tested with &; it holds when the
  // opposing flags are absent.
  STGM_FAILIFTHERE = 0x00000000,
  STGM_DIRECT = 0x00000000,
  STGM_TRANSACTED = 0x00010000,
  STGM_NOSCRATCH = 0x00100000,
  STGM_NOSNAPSHOT = 0x00200000,
  STGM_SIMPLE = 0x08000000,
  STGM_DIRECT_SWMR = 0x00400000,
  STGM_DELETEONRELEASE = 0x04000000,
};

struct IEnumSTATSTG : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{0000000D-0000-0000-C000-000000000046}");

  /// Fills up to `count` entries (names are task memory); S_FALSE when fewer were left.
  virtual HRESULT Next(ULONG count, STATSTG* elements, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumSTATSTG** enumerator) = 0;

 protected:
  ~IEnumSTATSTG() = default;
};

struct IStorage : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{0000000B-0000-0000-C000-000000000046}");

  // The order of the virtual methods is the binary vtable layout, so inserting or reordering one
  // breaks callers compiled against it.
  virtual HRESULT CreateStream(LPCOLESTR name, DWORD mode, DWORD reserved1, DWORD reserved2,
                               IStream** stream) = 0;
  virtual HRESULT OpenStream(LPCOLESTR name, void* reserved1, DWORD mode, DWORD reserved2,
                             IStream** stream) = 0;
  virtual HRESULT CreateStorage(LPCOLESTR name, DWORD mode, DWORD reserved1, DWORD reserved2,
                                IStorage** storage) = 0;
  virtual HRESULT OpenStorage(LPCOLESTR name, IStorage* priority, DWORD mode, void* snbExclude,
                              DWORD reserved, IStorage** storage) = 0;
  virtual HRESULT CopyTo(DWORD excludeCount, const IID* excludeIids, void* snbExclude,
                         IStorage* target) = 0;
  virtual HRESULT MoveElementTo(LPCOLESTR name, IStorage* target, LPCOLESTR newName,
                                DWORD flags) = 0;
  /// Makes the changes of this storage (and, on the root, the file) durable.
  virtual HRESULT Commit(DWORD commitFlags) = 0;
  virtual HRESULT Revert() = 0;
  virtual HRESULT EnumElements(DWORD reserved1, void* reserved2, DWORD reserved3,
                               IEnumSTATSTG** enumerator) = 0;
  virtual HRESULT DestroyElement(LPCOLESTR name) = 0;
  virtual HRESULT RenameElement(LPCOLESTR oldName, LPCOLESTR newName) = 0;
  virtual HRESULT SetElementTimes(LPCOLESTR name, const LONGLONG* ctime, const LONGLONG* atime,
                                  const LONGLONG* mtime) = 0;
  virtual HRESULT SetClass(REFCLSID classId) = 0;
  // Changes only the bits set in `mask`: with stateBits 0x1 and mask 0x3, bit 0 is set, bit 1 is
  // cleared and the rest stay.
  virtual HRESULT SetStateBits(DWORD stateBits, DWORD mask) = 0;
  virtual HRESULT Stat(STATSTG* statstg, DWORD statFlag) = 0;

 protected:
  ~IStorage() = default;
};

inline constexpr IID IID_IStorage = IStorage::kIid;
inline constexpr IID IID_IEnumSTATSTG = IEnumSTATSTG::kIid;
