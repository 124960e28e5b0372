#pragma once
// The package store object: content data files, members of installed package archives,
// package verification and the account identifiers. One lock per object makes its
// IPackageStore calls run one at a time; the object may be used from any thread.

#include "content/store/DataFileBatch.h"
#include "content/store/IPackageStore.h"
#include "content/store/PackageArchive.h"
#include "platform/com/ComObject.h"

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace store {

class CSecurityOb final : public com::ComObject<IPackageStore, IDocumentSaver, IDataFileBatch> {
 public:
  /// Removes leftover temporary entries of the store that nobody holds from the user's
  /// temporary folder.
  CSecurityOb();

  HRESULT ReadDataFile(LPCWSTR path, IStream** stream) override;
  HRESULT WriteDataFile(LPCWSTR path, IStream* stream, BOOL overwrite) override;
  HRESULT OpenPackageMember(LPCWSTR packageFolder, LPCWSTR memberName, IStream** stream) override;
  HRESULT VerifyPackage(LPCWSTR packageFolder) override;
  HRESULT UnusedSlot7() override { return E_NOTIMPL; }
  HRESULT UnusedSlot8() override { return E_NOTIMPL; }
  HRESULT UnusedSlot9() override { return E_NOTIMPL; }
  HRESULT UnusedSlot10() override { return E_NOTIMPL; }
  HRESULT UnusedSlot11() override { return E_NOTIMPL; }
  HRESULT GetCustomerGuid(LPWSTR* guid) override;
  HRESULT SetCustomerGuid(LPCWSTR guid) override;
  HRESULT GetGuids(BSTR* installationGuid, BSTR* customerGuid) override;
  HRESULT ReadZippedDocument(LPCWSTR archivePath, IStream** stream) override;

  HRESULT Reserved(LPCWSTR a, IStream* b, BOOL c) override { return E_UNEXPECTED; }
  /// WriteDataFile without taking the object lock.
  HRESULT SaveDocument(LPCWSTR path, IStream* stream, BOOL overwrite) override;

  HRESULT WritePendingDataFile(LPCWSTR path, IStream* stream) override;
  HRESULT WritePendingDataFileMade(LPCWSTR path, DataFileMaker make) override;
  HRESULT PublishDataFiles() override;

 private:
  /// Runs `body` under the object lock at the component border.
  template <class Body>
  HRESULT Locked(Body&& body);

  /// Makes the archive of `packageFolder` the open one (reopening only for another archive);
  /// false, with no archive left open, when there is none or it cannot be opened.
  bool FindPackageFile(const std::string& packageFolder);
  void CloseArchive();
  /// Reads the manifest's initial catalogues and member index when the archive is new.
  HRESULT ReadPendingLists();
  bool IsWholeReadMember(const std::string& name) const;
  HRESULT OpenMember(const std::string& name, IStream** stream);

  std::mutex m_lock;
  DataFileBatch m_pendingFiles;
  std::unique_ptr<PackageArchive> m_archive;
  std::string m_archivePath;
  std::vector<std::string> m_wholeRead;
  std::unordered_map<std::string, std::int64_t> m_memberIndex;  ///< by NormalizeMemberName of the listed name
  bool m_cataloguesPending = false;
  bool m_indexPending = false;
};

/// The archive that `packageFolder` names: the path itself when it contains ".dpk" (in any
/// case), else "<folder>/<last component>.dpk" when that file exists, else the first "*.dpk"
/// of the folder by name; empty when there is none. [any thread]
std::string FindPackageArchive(const std::string& packageFolder);

} // namespace store
