#include "content/store/CSecurityOb.h"

#include "content/store/CUnpackStream.h"
#include "content/store/DataFiles.h"
#include "content/store/Identifiers.h"
#include "content/store/MemberNames.h"
#include "content/store/PackageChecks.h"
#include "content/store/PackageManifest.h"
#include "content/store/StoreCodes.h"
#include "content/store/TempEntries.h"
#include "content/store/VerifiedArchives.h"
#include "platform/com/Border.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/WideText.h"
#include "platform/sys/TempPath.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace store {

namespace {

/// The members that are always read whole.
constexpr const char* kIndexMembers[] = {"GroupIndex.edx", "KeywordIndex.edx", "SearchIndex.edx"};

/// The number of wide characters of the block GetCustomerGuid hands out.
constexpr std::size_t kGuidBlockChars = 260;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

HRESULT Failure(HRESULT code, const std::string& reason) {
  com::SetThreadError(kStoreSource, reason, IPackageStore::kIid);
  return code;
}

BSTR NewBstr(const std::string& text) {
  const std::wstring wide = com::FromUtf8(text);
  return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

} // namespace

std::string FindPackageArchive(const std::string& packageFolder) {
  if (Lower(packageFolder).find(".dpk") != std::string::npos) return packageFolder;
  std::string folder = packageFolder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const std::size_t slash = folder.rfind('/');
  const std::string own = folder + "/" + folder.substr(slash == std::string::npos ? 0 : slash + 1) + ".dpk";
  if (IsRegularFile(own)) return own;
  DIR* listing = ::opendir(folder.c_str());
  if (!listing) return {};
  std::vector<std::string> archives;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name.size() > 4 && Lower(name.substr(name.size() - 4)) == ".dpk" &&
        IsRegularFile(folder + "/" + name)) {
      archives.push_back(name);
    }
  }
  ::closedir(listing);
  if (archives.empty()) return {};
  return folder + "/" + *std::min_element(archives.begin(), archives.end());
}

CSecurityOb::CSecurityOb() {
  if (const sys::PathResult temp = sys::UserTempFolder()) DeleteTempFiles(temp.path);
}

template <class Body>
HRESULT CSecurityOb::Locked(Body&& body) {
  return com::CallAtBorder([&]() -> HRESULT {
    std::lock_guard<std::mutex> guard(m_lock);
    return body();
  });
}

HRESULT CSecurityOb::ReadDataFile(LPCWSTR path, IStream** stream) {
  return Locked([&]() -> HRESULT {
    const std::string file = path ? com::ToUtf8(path) : std::string();
    if (file.empty()) return STG_E_INVALIDNAME;
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
      if (stream) *stream = nullptr;
      return E_UNEXPECTED;
    }
    return ReadFileToStream(file, stream);
  });
}

HRESULT CSecurityOb::WriteDataFile(LPCWSTR path, IStream* stream, BOOL overwrite) {
  return Locked([&] { return WriteStreamToFile(path ? com::ToUtf8(path) : std::string(), stream, overwrite); });
}

HRESULT CSecurityOb::SaveDocument(LPCWSTR path, IStream* stream, BOOL overwrite) {
  return com::CallAtBorder(
      [&] { return WriteStreamToFile(path ? com::ToUtf8(path) : std::string(), stream, overwrite); });
}

HRESULT CSecurityOb::WritePendingDataFile(LPCWSTR path, IStream* stream) {
  return Locked([&] { return m_pendingFiles.Write(path ? com::ToUtf8(path) : std::string(), stream); });
}

HRESULT CSecurityOb::WritePendingDataFileMade(LPCWSTR path, DataFileMaker make) {
  return Locked([&] { return m_pendingFiles.Write(path ? com::ToUtf8(path) : std::string(), std::move(make)); });
}

HRESULT CSecurityOb::PublishDataFiles() {
  return Locked([&] { return m_pendingFiles.Publish(); });
}

void CSecurityOb::CloseArchive() {
  m_archive.reset();
  m_archivePath.clear();
  m_wholeRead.clear();
  m_memberIndex.clear();
  m_cataloguesPending = false;
  m_indexPending = false;
}

bool CSecurityOb::FindPackageFile(const std::string& packageFolder) {
  const std::string path = FindPackageArchive(packageFolder);
  if (path.empty()) {
    // A package that is not there lets go of the files of the one held open.
    CloseArchive();
    return false;
  }
  if (m_archive && path == m_archivePath) return true;
  CloseArchive();
  std::string error;
  m_archive = PackageArchive::Open(path, error);
  if (!m_archive) return false;
  m_archivePath = path;
  m_cataloguesPending = true;
  m_indexPending = true;
  return true;
}

HRESULT CSecurityOb::ReadPendingLists() {
  if (!m_cataloguesPending && !m_indexPending) return S_OK;
  const std::optional<std::uint64_t> index = m_archive->Find(kManifestMember);
  std::vector<std::uint8_t> bytes;
  std::string error;
  PackageManifest manifest;
  if (!index || !m_archive->ReadWhole(*index, bytes, error) ||
      !ParsePackageManifest(bytes, manifest, error)) {
    return Failure(E_FAIL, "member \"" + std::string(kManifestMember) + "\": " + error);
  }
  if (m_cataloguesPending) {
    m_wholeRead = manifest.initialCatalogs;
    m_cataloguesPending = false;
  }
  if (m_indexPending) {
    for (const ManifestFile& file : manifest.files) {
      if (!file.fileName) continue;
      const std::optional<std::uint64_t> member = m_archive->Find(*file.fileName);
      m_memberIndex[NormalizeMemberName(*file.fileName)] = member ? static_cast<std::int64_t>(*member) : -1;
    }
    m_indexPending = false;
  }
  return S_OK;
}

bool CSecurityOb::IsWholeReadMember(const std::string& name) const {
  return std::find(m_wholeRead.begin(), m_wholeRead.end(), name) != m_wholeRead.end() ||
         std::any_of(std::begin(kIndexMembers), std::end(kIndexMembers),
                     [&](const char* index) { return name == index; });
}

HRESULT CSecurityOb::OpenMember(const std::string& name, IStream** stream) {
  const std::optional<std::uint64_t> manifest = m_archive->Find(kManifestMember);
  if (!manifest) return Failure(kPackageMissing, m_archivePath + ": the archive has no manifest");
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (name == kManifestMember) {
    if (!m_archive->ReadWhole(*manifest, bytes, error)) {
      return Failure(kPackageMissing, "member \"" + name + "\": " + error);
    }
    return BytesToStream(std::move(bytes), stream);
  }
  if (const HRESULT hr = ReadPendingLists(); FAILED(hr)) return hr;
  if (IsWholeReadMember(name)) {
    const std::optional<std::uint64_t> index = m_archive->Find(name);
    if (!index) return Failure(kPackageMissing, "member \"" + name + "\": it is not in the archive");
    if (!m_archive->ReadWhole(*index, bytes, error)) {
      return Failure(kPackageMissing, "member \"" + name + "\": " + error);
    }
    return BytesToStream(std::move(bytes), stream);
  }
  // "\" and "/" are one separator: a page asks with "\" for a member the manifest may list with "/".
  const auto listed = m_memberIndex.find(NormalizeMemberName(name));
  if (listed == m_memberIndex.end()) {
    return Failure(kPackageMissing, "member \"" + name + "\": the manifest does not list it");
  }
  return CUnpackStream::Create(m_archivePath, listed->second, stream);
}

HRESULT CSecurityOb::OpenPackageMember(LPCWSTR packageFolder, LPCWSTR memberName, IStream** stream) {
  return Locked([&]() -> HRESULT {
    if (!packageFolder || !memberName || !stream) return E_POINTER;
    *stream = nullptr;
    if (!*packageFolder || !*memberName) return kPackageMissing;
    const std::string folder = com::ToUtf8(packageFolder);
    if (!FindPackageFile(folder)) return Failure(kPackageMissing, folder + ": no package archive can be opened");
    return OpenMember(com::ToUtf8(memberName), stream);
  });
}

HRESULT CSecurityOb::VerifyPackage(LPCWSTR packageFolder) {
  if (!packageFolder) return S_OK;
  return Locked([&]() -> HRESULT {
    const std::string folder = com::ToUtf8(packageFolder);
    const std::string path = FindPackageArchive(folder);
    if (path.empty()) return Failure(kPackageMissing, folder + ": there is no package archive");
    std::optional<VerifyOutcome> outcome = FindVerifiedArchive(path);
    if (!outcome) {
      const registry::FileIdentity before = registry::IdentityOf(path);
      outcome.emplace();
      const std::unique_ptr<PackageArchive> archive = PackageArchive::Open(path, outcome->reason);
      outcome->result = archive ? VerifyArchive(*archive, outcome->reason) : kPackageMissing;
      if (archive) RememberVerifiedArchive(path, before, *outcome);
    }
    if (FAILED(outcome->result)) return Failure(outcome->result, outcome->reason);
    SetErrorInfo(0, nullptr);
    return S_OK;
  });
}

HRESULT CSecurityOb::ReadZippedDocument(LPCWSTR archivePath, IStream** stream) {
  return Locked([&]() -> HRESULT {
    if (!archivePath) return E_UNEXPECTED;
    if (!stream) return STG_E_INVALIDPOINTER;
    *stream = nullptr;
    if (!*archivePath) return kPackageMissing;
    std::string reason;
    const std::unique_ptr<PackageArchive> archive = PackageArchive::Open(com::ToUtf8(archivePath), reason);
    if (!archive) return Failure(kPackageMissing, reason);
    std::vector<std::uint8_t> bytes;
    if (const HRESULT hr = ReadFirstMember(*archive, bytes, reason); FAILED(hr)) return Failure(hr, reason);
    return BytesToStream(std::move(bytes), stream);
  });
}

HRESULT CSecurityOb::GetCustomerGuid(LPWSTR* guid) {
  return Locked([&]() -> HRESULT {
    const std::string customer = ReadCustomerGuid();
    if (customer.empty()) return kNoCustomerGuid;
    if (!guid) return E_POINTER;
    std::wstring wide = com::FromUtf8(customer);
    if (wide.size() >= kGuidBlockChars) wide.resize(kGuidBlockChars - 1);
    auto* block = static_cast<LPWSTR>(CoTaskMemAlloc(kGuidBlockChars * sizeof(wchar_t)));
    if (!block) return E_OUTOFMEMORY;
    std::memset(block, 0, kGuidBlockChars * sizeof(wchar_t));
    std::memcpy(block, wide.data(), wide.size() * sizeof(wchar_t));
    *guid = block;
    return S_OK;
  });
}

HRESULT CSecurityOb::SetCustomerGuid(LPCWSTR guid) {
  return Locked([&]() -> HRESULT {
    WriteCustomerGuid(guid ? com::ToUtf8(guid) : std::string());
    return S_OK;
  });
}

HRESULT CSecurityOb::GetGuids(BSTR* installationGuid, BSTR* customerGuid) {
  return Locked([&]() -> HRESULT {
    std::string installation = ReadInstallationGuid();
    std::string customer = ReadCustomerGuid();
    if (installation.empty()) installation = "NULL";
    if (customer.empty()) customer = "NULL";
    BSTR first = installationGuid ? NewBstr(installation) : nullptr;
    BSTR second = customerGuid ? NewBstr(customer) : nullptr;
    if ((installationGuid && !first) || (customerGuid && !second)) {
      SysFreeString(first);
      SysFreeString(second);
      return E_OUTOFMEMORY;
    }
    if (installationGuid) *installationGuid = first;
    if (customerGuid) *customerGuid = second;
    return S_OK;
  });
}

} // namespace store
