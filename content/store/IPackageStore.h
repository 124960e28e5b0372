#pragma once
// The package store's interfaces and class identifiers, for the components that use it.

#include "platform/com/Bstr.h"
#include "platform/com/Stream.h"

#include <cstdint>
#include <functional>
#include <vector>

using LPCWSTR = const wchar_t*;
using LPWSTR = wchar_t*;

namespace store {

/// Makes the content of a data file when the file is written: fills `bytes` (not left empty)
/// and returns S_OK, or returns the failure. It runs on whichever thread writes the file, so
/// it must reach only what it holds itself; what it holds goes with it once the content is
/// made.
using DataFileMaker = std::function<HRESULT(std::vector<std::uint8_t>& bytes)>;

} // namespace store

/// Content data files, package members, package verification and the account identifiers.
/// Every method of one object runs alone: a call waits for the one before it. Paths are wide
/// text, used as UTF-8. [any thread]
struct IPackageStore : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{72B6A7D9-BB66-4B28-B6E1-505C5312B2B8}");

  /// A memory stream at position 0 with the whole file. E_UNEXPECTED when the file is missing
  /// or empty; STG_E_INVALIDNAME for an empty path; STG_E_INVALIDPOINTER for a null out
  /// pointer; the file error codes when it cannot be read.
  virtual HRESULT ReadDataFile(LPCWSTR path, IStream** stream) = 0;
  /// Writes the whole stream (from position 0) as the file's new content, in one step: a
  /// failure leaves the old file as it was. With `overwrite` 0 an existing file fails with
  /// STG_E_FILEALREADYEXISTS. An empty stream gives E_UNEXPECTED and writes nothing.
  virtual HRESULT WriteDataFile(LPCWSTR path, IStream* stream, BOOL overwrite) = 0;
  /// A read-only stream of one member of the package archive in `packageFolder` (the folder
  /// or the archive's own path). 0xC1000003 when the archive, its manifest or the member is
  /// missing; E_FAIL for a listed member that the archive lacks or a manifest that cannot be
  /// read; E_POINTER for null strings.
  virtual HRESULT OpenPackageMember(LPCWSTR packageFolder, LPCWSTR memberName,
                                    IStream** stream) = 0;
  /// S_OK when every file the manifest lists is in the archive with the manifest's digest
  /// (and for a null folder); otherwise 0xC1000003 with the reason, naming the member, as
  /// the thread's error information.
  virtual HRESULT VerifyPackage(LPCWSTR packageFolder) = 0;
  // Slots 7 to 11 are unused; they keep the later methods at their places.
  virtual HRESULT UnusedSlot7() = 0;
  virtual HRESULT UnusedSlot8() = 0;
  virtual HRESULT UnusedSlot9() = 0;
  virtual HRESULT UnusedSlot10() = 0;
  virtual HRESULT UnusedSlot11() = 0;
  /// The customer identifier in a task-memory block of 260 wide characters (CoTaskMemFree).
  /// 0xC1000001 when none is stored; E_POINTER for a null pointer.
  virtual HRESULT GetCustomerGuid(LPWSTR* guid) = 0;
  /// Stores a customer identifier when an installation identifier is stored; S_OK always.
  virtual HRESULT SetCustomerGuid(LPCWSTR guid) = 0;
  /// Both identifiers as new BSTRs ("NULL" for one that is not stored); null out pointers are
  /// skipped. S_OK.
  virtual HRESULT GetGuids(BSTR* installationGuid, BSTR* customerGuid) = 0;
  /// A memory stream with the first member of the ZIP file at `archivePath`. E_UNEXPECTED for a
  /// null path or an empty member; 0xC1000003 for an empty path, a file that is no archive, or
  /// a first member that is missing, a folder or a link.
  virtual HRESULT ReadZippedDocument(LPCWSTR archivePath, IStream** stream) = 0;

 protected:
  ~IPackageStore() = default;
};

/// A second interface of the store object that nothing in the system calls.
struct IDocumentSaver : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{39CEF228-439A-414C-900D-241E03FD7B8F}");

  /// E_UNEXPECTED.
  virtual HRESULT Reserved(LPCWSTR a, IStream* b, BOOL c) = 0;
  /// WriteDataFile without the object lock.
  virtual HRESULT SaveDocument(LPCWSTR path, IStream* stream, BOOL overwrite) = 0;

 protected:
  ~IDocumentSaver() = default;
};

/// Offered by the package store object beside IPackageStore, for a writer of many data files
/// at a time: its files wait for the disk once per batch instead of once per file. The batch
/// belongs to the object; every method runs alone, as IPackageStore's do. [any thread]
struct IDataFileBatch : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{5C0E3B9A-7A41-4E0B-9D6C-2F8B1A7D4E63}");

  /// As IPackageStore::WriteDataFile with overwrite set, except that the new content replaces
  /// the file only at PublishDataFiles (until then the file reads as it was); a pending write
  /// of the same path gives way to it. Pending files the object still holds when it goes are
  /// dropped, their files left as they were.
  virtual HRESULT WritePendingDataFile(LPCWSTR path, IStream* stream) = 0;
  /// WritePendingDataFile of the content `make` makes, on the batch's writer threads while the
  /// caller goes on (or at PublishDataFiles); a failure of `make` shows at PublishDataFiles,
  /// which makes the content again. E_INVALIDARG for an empty `make`.
  virtual HRESULT WritePendingDataFileMade(LPCWSTR path, store::DataFileMaker make) = 0;
  /// Puts the pending files in place in the order they were written, each flushed to disk
  /// before it replaces its file, each folder flushed once after. S_OK, or the first failure,
  /// which leaves that file and the ones after it pending and their files as they were.
  virtual HRESULT PublishDataFiles() = 0;

 protected:
  ~IDataFileBatch() = default;
};

/// Offered by a stream that is backed by a whole file on disk.
struct IStreamFileName : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{46B486A4-6D09-4F5D-9031-6E0A74EF75FE}");

  /// The full path of the file as a new BSTR (SysFreeString); E_FAIL when it cannot be made.
  virtual HRESULT GetFileName(BSTR* path) = 0;

 protected:
  ~IStreamFileName() = default;
};

inline constexpr IID IID_IPackageStore = IPackageStore::kIid;
inline constexpr IID IID_IDocumentSaver = IDocumentSaver::kIid;
inline constexpr IID IID_IDataFileBatch = IDataFileBatch::kIid;
inline constexpr IID IID_IStreamFileName = IStreamFileName::kIid;

namespace store {

/// Class of the package store object, ProgID "security.SecurityOb".
inline constexpr CLSID kClsidSecurityOb = com::GuidLiteral("{B4A41249-39C7-42D9-B2A5-66C2E9941171}");
/// Class of the member stream, ProgID "security.UnpackStream".
inline constexpr CLSID kClsidUnpackStream = com::GuidLiteral("{C6C27010-F568-4589-A587-431A0D3C1599}");

} // namespace store
