#pragma once
// ISequentialStream, IStream and IPersistStream: byte streams in files, memory and storages,
// and objects that save themselves into one.

#include "platform/com/Unknown.h"

/// What Stat reports of a stream or storage. `pwcsName` is task memory (CoTaskMemFree) unless
/// the caller passed STATFLAG_NONAME.
struct STATSTG {
  LPOLESTR pwcsName = nullptr;
  DWORD type = 0;             ///< STGTY_*
  ULONGLONG cbSize = 0;       ///< bytes of a stream
  LONGLONG mtime = 0;         ///< modification time, 100 ns since 1601 (0 if unknown)
  LONGLONG ctime = 0;
  LONGLONG atime = 0;
  DWORD grfMode = 0;          ///< STGM_* the element is open with
  DWORD grfLocksSupported = 0;
  CLSID clsid{};              ///< class of a storage
  DWORD grfStateBits = 0;
};

enum STGTY : DWORD { STGTY_STORAGE = 1, STGTY_STREAM = 2, STGTY_LOCKBYTES = 3, STGTY_PROPERTY = 4 };
enum STREAM_SEEK : DWORD { STREAM_SEEK_SET = 0, STREAM_SEEK_CUR = 1, STREAM_SEEK_END = 2 };
enum STATFLAG : DWORD { STATFLAG_DEFAULT = 0, STATFLAG_NONAME = 1 };
enum STGC : DWORD { STGC_DEFAULT = 0, STGC_OVERWRITE = 1, STGC_ONLYIFCURRENT = 2 };

struct ISequentialStream : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{0C733A30-2A1C-11CE-ADE5-00AA0044773D}");

  /// Reads up to `cb` bytes; *read (may be null) gets the count. Reading at the end gives
  /// S_OK with 0 bytes; S_FALSE when fewer bytes than asked were there.
  virtual HRESULT Read(void* buffer, ULONG cb, ULONG* read) = 0;
  /// Writes `cb` bytes; *written (may be null) gets the count.
  virtual HRESULT Write(const void* buffer, ULONG cb, ULONG* written) = 0;

 protected:
  ~ISequentialStream() = default;
};

struct IStream : ISequentialStream {
  using Base = ISequentialStream;
  static constexpr IID kIid = com::GuidLiteral("{0000000C-0000-0000-C000-000000000046}");

  /// Moves the seek pointer by `move` from `origin`; *newPosition (may be null) gets it.
  /// Seeking before the start is STG_E_INVALIDFUNCTION; past the end is allowed.
  virtual HRESULT Seek(LONGLONG move, DWORD origin, ULONGLONG* newPosition) = 0;
  /// Truncates or extends the stream to `newSize` bytes.
  virtual HRESULT SetSize(ULONGLONG newSize) = 0;
  /// Copies `cb` bytes from the seek pointer to `target`'s seek pointer.
  virtual HRESULT CopyTo(IStream* target, ULONGLONG cb, ULONGLONG* read, ULONGLONG* written) = 0;
  virtual HRESULT Commit(DWORD commitFlags) = 0;
  virtual HRESULT Revert() = 0;
  virtual HRESULT LockRegion(ULONGLONG offset, ULONGLONG cb, DWORD lockType) = 0;
  virtual HRESULT UnlockRegion(ULONGLONG offset, ULONGLONG cb, DWORD lockType) = 0;
  virtual HRESULT Stat(STATSTG* statstg, DWORD statFlag) = 0;
  /// A second stream over the same bytes with its own seek pointer.
  virtual HRESULT Clone(IStream** stream) = 0;

 protected:
  ~IStream() = default;
};

struct IPersist : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{0000010C-0000-0000-C000-000000000046}");
  virtual HRESULT GetClassID(CLSID* classId) = 0;

 protected:
  ~IPersist() = default;
};

struct IPersistStream : IPersist {
  using Base = IPersist;
  static constexpr IID kIid = com::GuidLiteral("{00000109-0000-0000-C000-000000000046}");

  /// S_OK when the object changed since it was last saved, S_FALSE otherwise.
  virtual HRESULT IsDirty() = 0;
  virtual HRESULT Load(IStream* stream) = 0;
  virtual HRESULT Save(IStream* stream, BOOL clearDirty) = 0;
  virtual HRESULT GetSizeMax(ULONGLONG* size) = 0;

 protected:
  ~IPersistStream() = default;
};

inline constexpr IID IID_ISequentialStream = ISequentialStream::kIid;
inline constexpr IID IID_IStream = IStream::kIid;
inline constexpr IID IID_IPersist = IPersist::kIid;
inline constexpr IID IID_IPersistStream = IPersistStream::kIid;
