// Installing and removing packages, their configuration files, the package list file and the
// list of installed packages whose configuration needs an update.

#include "content/navigation/CPackageCatalogModel.h"

#include "content/libraryaccess/ICrateshelfAccess.h"
#include "content/navigation/BstrText.h"
#include "content/navigation/CPackageAccess.h"
#include "content/navigation/CatalogNodes.h"
#include "content/navigation/StoreDocuments.h"
#include "content/navigation/XPathSteps.h"
#include "content/schema/XPathSelect.h"
#include "platform/com/Border.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/WideText.h"
#include "shared/files/FilePaths.h"
#include "shared/settings/FileLocations.h"
#include "shared/settings/Settings.h"

#include <sys/stat.h>

#include <filesystem>

namespace navigation {

namespace {

constexpr char kManifestMember[] = "PackageManifest.enc";
constexpr char kConfigurationSuffix[] = "PackageConfiguration.xml";
constexpr char kPurchased[] = "Purchased";
constexpr char kErrorSource[] = "Pathwarden.Installation";

/// Fails with `reason`, followed by what the failed call below left as the thread's error
/// information, as the thread's error information for the caller to show.
HRESULT Refuse(HRESULT code, std::string reason) {
  if (const std::string detail = com::TakeThreadErrorDescription(); !detail.empty()) reason += ": " + detail;
  com::SetThreadError(kErrorSource, reason);
  return code;
}

/// A code as a reason shows it: quoted, and cut short when it is long.
std::string Quoted(const std::string& code) {
  constexpr std::size_t kShown = 40;
  return "\"" + (code.size() > kShown ? code.substr(0, kShown) + "..." : code) + "\"";
}

/// What the bookkeeping reads of a package configuration: its root's PackageCode, Mode and
/// ModificationTime; the rest is carried unchanged.
struct ConfigurationFacts {
  std::string packageCode;
  std::string mode;
  EntryTime time;
};

std::optional<ConfigurationFacts> FactsOf(const schema::XmlDocumentPtr& document) {
  if (!document) return std::nullopt;
  const xmlNode* root = xmlDocGetRootElement(document->Get());
  const std::optional<std::string> code = AttributeOf(root, "PackageCode");
  if (!code || code->empty()) return std::nullopt;
  return ConfigurationFacts{*code, AttributeOf(root, "Mode").value_or(""), ModificationTimeOr(root, kEpochTime)};
}

std::optional<ConfigurationFacts> ReadConfiguration(IPackageStore* store, const std::string& path) {
  return FactsOf(ReadDataDocument(store, path));
}

/// What taking a configuration of `incomingMode` in place of the one installed at `target`
/// means, for installs and downloads alike: a purchased configuration is never replaced by
/// one that is not.
struct ConfigurationReplacement {
  bool allowed;         ///< false: the installed purchased configuration stays
  bool newlyPurchased;  ///< the incoming configuration purchases a title that was not
};

ConfigurationReplacement ReplacementOf(IPackageStore* store, const std::string& incomingMode,
                                       const std::string& target) {
  const std::optional<ConfigurationFacts> installed =
      files::FileExists(target) ? ReadConfiguration(store, target) : std::nullopt;
  const bool wasPurchased = installed && installed->mode == kPurchased;
  const bool isPurchased = incomingMode == kPurchased;
  return {!wasPurchased || isPurchased, !wasPurchased && isPurchased};
}

/// A member of the package as a stream: S_OK with one, else the store's failure.
HRESULT OpenMember(IPackageStore* store, const std::string& folder, const std::string& member,
                   com::ComPtr<IStream>& stream) {
  const HRESULT hr =
      store->OpenPackageMember(com::FromUtf8(folder).c_str(), com::FromUtf8(member).c_str(), stream.Put());
  if (FAILED(hr)) return hr;
  return stream ? S_OK : E_FAIL;
}

/// The package archive that an installed path names: the path itself when it is a file, else
/// "<folder>/<folder name>.dpk"; empty when neither is a regular file.
std::string ArchiveOf(const std::string& installedPath) {
  if (files::IsRegularFile(installedPath)) return installedPath;
  std::string folder = installedPath;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const std::string archive = folder + "/" + std::filesystem::path(folder).filename().string() + ".dpk";
  return files::IsRegularFile(archive) ? archive : std::string();
}

/// Whether removal may delete `archive`: a regular file (no link) inside the data folder or the
/// folder packages are downloaded to.
bool MayDeleteArchive(const std::string& archive) {
  if (!files::IsRegularFile(archive)) return false;
  const std::string downloads = settings::ReadSettingText(L"Installation", L"PackageInstallPath", "");
  return files::IsPathInside(archive, settings::GetDataPath()) ||
         (!downloads.empty() && files::IsPathInside(archive, downloads));
}

xmlNodePtr PackageListRoot(const schema::XmlDocumentPtr& list) {
  return schema::SelectSingleNode(xmlDocGetRootElement(list->Get()), "/NerbPackageList");
}

void RemoveListEntry(xmlNodePtr root, const std::string& guid) {
  for (xmlNodePtr entry : schema::SelectNodes(root, "NerbPackageEntry[@guid=" + QuoteXPathLiteral(guid) + "]")) {
    RemoveNode(entry);
  }
}

} // namespace

std::optional<std::string> CPackageCatalogModel::ConfigurationPath(const std::string& packageCode) const {
  return files::NamedFilePath(m_access->GetBookkeepingPath(BookkeepingPath::kCmlFolder), packageCode, kConfigurationSuffix);
}

bool CPackageCatalogModel::DeleteOneFile(const std::string& path) {
  std::error_code error;
  return std::filesystem::remove(path, error) || !std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

void CPackageCatalogModel::DeleteOrQueue(const std::string& path) {
  if (!DeleteOneFile(path)) m_pendingDeletions.push_back(path);
}

// ---- Installation ----

HRESULT CPackageCatalogModel::MergeInitialCatalogs(const std::string& packageFolder, const EntryTime& manifestTime,
                                                   const std::vector<std::string>& catalogs, std::string& guid,
                                                   std::string& code) {
  for (const std::string& name : catalogs) {
    com::ComPtr<IStream> member;
    const HRESULT opened = OpenMember(m_store.Get(), packageFolder, name, member);
    if (FAILED(opened)) return Refuse(opened, "its catalogue \"" + name + "\" cannot be opened");
    std::string catalogGuid, catalogCode;
    const HRESULT merged = MergeCatalogUpdate(member.Get(), &catalogGuid, &catalogCode, manifestTime, false);
    if (FAILED(merged)) return Refuse(merged, "its catalogue \"" + name + "\" is no package catalogue");
    if (guid.empty()) {
      guid = catalogGuid;
      code = catalogCode;
    }
  }
  return S_OK;
}

HRESULT CPackageCatalogModel::RefuseCodesOfOtherTitles(const std::string& packageFolder,
                                                       const std::vector<std::string>& catalogs) {
  for (const std::string& name : catalogs) {
    com::ComPtr<IStream> member;
    std::string bytes, reason;
    const HRESULT opened = OpenMember(m_store.Get(), packageFolder, name, member);
    if (FAILED(opened)) return Refuse(opened, "its catalogue \"" + name + "\" cannot be opened");
    if (FAILED(ReadStreamText(member.Get(), bytes))) return Refuse(E_FAIL, "its catalogue \"" + name + "\" cannot be read");
    const schema::XmlDocumentPtr document = ParseOrReason(bytes, name, reason);
    if (!document) return Refuse(E_FAIL, "its catalogue \"" + name + "\" is no XML document: " + reason);
    for (xmlNodePtr package : schema::SelectNodes(xmlDocGetRootElement(document->Get()),
                                                  "/Nerb:PackageCatalog/Nerb:PackageList/Nerb:Package")) {
      const std::optional<std::string> guid = AttributeOf(package, "GUID");
      const std::optional<std::string> code = AttributeOf(package, "PackageCode");
      // Page addresses carry the GUID as the host of the address, where braces cannot stand.
      if (guid && guid->find_first_of("{}") != std::string::npos) {
        return Refuse(E_FAIL, "its package GUID " + Quoted(*guid) + " is written in braces");
      }
      if (!guid || !code || !m_catalog) continue;
      OwnedBstr codeText(*code);
      OwnedBstr owner;
      if (SUCCEEDED(m_catalog->GetPackageGUIDFromID(codeText.Get(), owner.Out())) && owner.Get() &&
          !owner.Text().empty() && owner.Text() != *guid) {
        return Refuse(E_FAIL, "its package code " + Quoted(*code) + " belongs to another title (" +
                                  Quoted(owner.Text()) + ")");
      }
    }
  }
  return S_OK;
}

HRESULT CPackageCatalogModel::ReadInitialConfiguration(const std::string& packageFolder, xmlNodePtr manifest,
                                                       InitialConfiguration& configuration) {
  const xmlNodePtr name =
      schema::SelectSingleNode(manifest, "//Nerb:PackageManifest/Nerb:InitialPackageConfiguration/@FileName");
  if (name == nullptr) return Refuse(E_FAIL, "its manifest names no initial configuration");
  const std::string member = NodeText(name);
  com::ComPtr<IStream> stream;
  std::string reason;
  if (FAILED(OpenMember(m_store.Get(), packageFolder, member, stream)) ||
      FAILED(ReadStreamText(stream.Get(), configuration.text))) {
    return Refuse(E_FAIL, "its configuration \"" + member + "\" cannot be read");
  }
  const schema::XmlDocumentPtr document = ParseOrReason(configuration.text, member, reason);
  if (!document) return Refuse(E_FAIL, "its configuration \"" + member + "\" is no XML document: " + reason);
  const std::optional<ConfigurationFacts> facts = FactsOf(document);
  configuration.mode = facts ? facts->mode : std::string();
  return S_OK;
}

HRESULT CPackageCatalogModel::AddToPackageList(const std::string& guid, const std::string& packageFolder,
                                               const std::string& configurationPath) {
  const std::string path = m_access->GetBookkeepingPath(BookkeepingPath::kPackageList);
  std::string bytes;
  if (FAILED(ReadDataFileText(m_store.Get(), path, bytes)) &&
      (FAILED(m_access->CreateEmptyPackageList()) || FAILED(ReadDataFileText(m_store.Get(), path, bytes)))) {
    return E_FAIL;
  }
  const schema::XmlDocumentPtr list = ParseOrNull(bytes, path);
  const xmlNodePtr root = list ? PackageListRoot(list) : nullptr;
  if (root == nullptr) return E_FAIL;
  RemoveListEntry(root, guid);
  xmlNodePtr entry = xmlNewChild(root, nullptr, BAD_CAST "NerbPackageEntry", nullptr);
  if (entry == nullptr) return E_FAIL;
  xmlSetProp(entry, BAD_CAST "guid", BAD_CAST guid.c_str());
  xmlSetProp(entry, BAD_CAST "installedPath", BAD_CAST packageFolder.c_str());
  xmlNodePtr file = xmlNewTextChild(entry, nullptr, BAD_CAST "NerbCMLFile", BAD_CAST "Current CML file");
  if (file == nullptr) return E_FAIL;
  xmlSetProp(file, BAD_CAST "file", BAD_CAST configurationPath.c_str());
  xmlAddChild(root, xmlNewText(BAD_CAST "\n"));
  const HRESULT written = WriteDataFileText(m_store.Get(), path, list->Serialize());
  m_access->ReleasePackageList();
  m_access->ForgetPackageEntry(guid);
  return SUCCEEDED(written) ? S_OK : E_FAIL;
}

HRESULT CPackageCatalogModel::InstallFromManifest(const std::string& packageFolder, std::string* guid,
                                                  bool installConfiguration, bool addToList) {
  if (!m_store || m_access == nullptr) return E_FAIL;
  SetErrorInfo(0, nullptr);
  try {
    // A damaged or tampered archive is refused before anything of it is taken in.
    if (addToList) {
      const HRESULT verified = m_store->VerifyPackage(com::FromUtf8(packageFolder).c_str());
      if (FAILED(verified)) return Refuse(verified, "the package is damaged");
    }
    com::ComPtr<IStream> member;
    const HRESULT opened = OpenMember(m_store.Get(), packageFolder, kManifestMember, member);
    if (FAILED(opened)) return Refuse(opened, "its manifest cannot be opened");
    std::string bytes;
    if (FAILED(ReadStreamText(member.Get(), bytes))) return Refuse(E_FAIL, "its manifest cannot be read");
    std::string reason;
    const schema::XmlDocumentPtr manifest = ParseOrReason(bytes, kManifestMember, reason);
    if (!manifest) return Refuse(E_FAIL, "its manifest is no XML document: " + reason);
    const xmlNodePtr top = xmlDocGetRootElement(manifest->Get());
    const EntryTime manifestTime = ModificationTimeOr(schema::SelectSingleNode(top, "//Nerb:PackageManifest"), kEpochTime);

    std::vector<std::string> catalogs;
    for (xmlNodePtr name : schema::SelectNodes(
             top, "//Nerb:PackageManifest/Nerb:InitialPackageCatalogList/Nerb:InitialPackageCatalog/@FileName")) {
      catalogs.push_back(NodeText(name));
    }
    // Refusals that would otherwise come after the catalogue changed come first.
    const HRESULT owned = RefuseCodesOfOtherTitles(packageFolder, catalogs);
    if (FAILED(owned)) return owned;
    InitialConfiguration configuration;
    if (installConfiguration) {
      const HRESULT read = ReadInitialConfiguration(packageFolder, top, configuration);
      if (FAILED(read)) return read;
    }
    std::string packageGuid, packageCode;
    const HRESULT merged = MergeInitialCatalogs(packageFolder, manifestTime, catalogs, packageGuid, packageCode);
    if (FAILED(merged)) return merged;
    // Without an identity there is nothing to file the package under.
    if (packageGuid.empty() && (installConfiguration || addToList || guid)) {
      return Refuse(E_FAIL, "its catalogues name no package");
    }
    const std::optional<std::string> configurationPath = ConfigurationPath(packageCode);
    if (!configurationPath && (installConfiguration || addToList)) {
      return Refuse(E_FAIL, "its package code " + Quoted(packageCode) +
                                " is not 1 to 200 letters, digits, '_' or '-'");
    }

    // A purchased configuration installed before stays.
    if (installConfiguration && ReplacementOf(m_store.Get(), configuration.mode, *configurationPath).allowed &&
        FAILED(WriteDataFileText(m_store.Get(), *configurationPath, configuration.text))) {
      return Refuse(E_FAIL, "its configuration cannot be written to " + *configurationPath);
    }
    if (addToList && FAILED(AddToPackageList(packageGuid, packageFolder, *configurationPath))) {
      return Refuse(E_FAIL, "the package list cannot be updated");
    }
    if (guid) *guid = packageGuid;
    return S_OK;
  } catch (...) {
    return Refuse(E_FAIL, "the installation failed unexpectedly");
  }
}

HRESULT CPackageCatalogModel::InstallPackageConfiguration(const std::string& guid, IStream* configuration) {
  if (m_access == nullptr || !m_store) return E_FAIL;
  std::string code;
  const HRESULT known = m_access->GetPackageIDFromGuid(guid, code);
  if (FAILED(known)) return known;
  const std::optional<std::string> path = ConfigurationPath(code);
  if (!path) return E_FAIL;
  const HRESULT written = m_store->WriteDataFile(com::FromUtf8(*path).c_str(), configuration, TRUE);
  return FAILED(written) ? written : S_OK;
}

HRESULT CPackageCatalogModel::AcceptDownloadedConfiguration(const std::string& path, std::string& packageCode,
                                                            bool& newlyPurchased) {
  newlyPurchased = false;
  if (m_access == nullptr) return E_FAIL;
  return com::CallAtBorder([&]() -> HRESULT {
    const std::optional<ConfigurationFacts> downloaded = ReadConfiguration(m_store.Get(), path);
    if (!downloaded) return E_FAIL;
    packageCode = downloaded->packageCode;
    const std::optional<std::string> target = ConfigurationPath(downloaded->packageCode);
    if (!target) return E_FAIL;
    const ConfigurationReplacement replacement = ReplacementOf(m_store.Get(), downloaded->mode, *target);
    if (!replacement.allowed) return S_FALSE;
    // The rename replaces the installed file in one step; a failed move keeps it.
    HRESULT result = files::MoveFileSilently(*target, path) ? S_OK : E_FAIL;
    if (replacement.newlyPurchased) {
      newlyPurchased = true;
      com::ComPtr<ICrateshelfAccess> library;
      if (SUCCEEDED(com::CreateInstance(kCrateshelfClassId, library)) && library) {
        OwnedBstr code(downloaded->packageCode);
        OwnedBstr guid;
        if (SUCCEEDED(library->GetGuidFromPackageCode(code.Get(), guid.Out())) && guid.Get()) {
          library->NotifyPackagePurchased(guid.Get());
        }
      }
    }
    return result;
  });
}

// ---- Removal ----

HRESULT CPackageCatalogModel::RemovePackage(const std::string& guid) {
  if (m_access == nullptr || !m_store) return E_FAIL;
  return com::CallAtBorder([&]() -> HRESULT {
    std::string code;
    const HRESULT known = m_access->GetPackageIDFromGuid(guid, code);
    if (FAILED(known)) return known;
    std::string installedPath, configurationFile;
    m_access->ReadListedEntry(guid, installedPath, configurationFile);

    // A member of a package that does not exist makes the store let go of its open archives.
    com::ComPtr<IStream> none;
    m_store->OpenPackageMember(L"fakepackagename", L"temp.xml", none.Put());
    m_access->ReleasePackageList();
    m_access->ForgetPackageEntry(guid);

    // Only the package's own files go: its archive where packages live, its configuration in
    // the configuration folder; never a folder, never through a link.
    const std::string archive = ArchiveOf(installedPath);
    if (MayDeleteArchive(archive)) DeleteOrQueue(archive);
    if (files::IsRegularFile(configurationFile) &&
        files::IsPathInside(configurationFile, m_access->GetBookkeepingPath(BookkeepingPath::kCmlFolder))) {
      DeleteOrQueue(configurationFile);
    }

    const std::string path = m_access->GetBookkeepingPath(BookkeepingPath::kPackageList);
    std::string bytes;
    const HRESULT read = ReadDataFileText(m_store.Get(), path, bytes);
    if (FAILED(read)) return read;
    const schema::XmlDocumentPtr list = ParseOrNull(bytes, path);
    const xmlNodePtr root = list ? PackageListRoot(list) : nullptr;
    if (root == nullptr) return S_OK;
    RemoveListEntry(root, guid);
    const HRESULT written = WriteDataFileText(m_store.Get(), path, list->Serialize());
    m_access->ReleasePackageList();
    return FAILED(written) ? written : S_OK;
  });
}

HRESULT CPackageCatalogModel::DeletePendingFiles() {
  m_pendingDeletions.remove_if([this](const std::string& path) { return DeleteOneFile(path); });
  return S_OK;
}

HRESULT CPackageCatalogModel::DeletePackageConfigurations() {
  if (m_access == nullptr) return S_OK;
  for (const std::string& path :
       files::ListFiles(m_access->GetBookkeepingPath(BookkeepingPath::kCmlFolder), std::string("*") + kConfigurationSuffix)) {
    if (path.find(kConfigurationSuffix) != std::string::npos) DeleteOneFile(path);
  }
  return S_OK;
}

// ---- Updates ----

HRESULT CPackageCatalogModel::CheckConfigurationUpdate(const std::string& guid, bool& needed, bool& purchased) {
  needed = false;
  purchased = false;
  if (guid.empty() || m_access == nullptr) return E_FAIL;
  try {
    std::string folder, configurationFile;
    if (m_access->GetPackageEntry(guid, folder, configurationFile) != S_OK) return E_FAIL;
    const std::optional<ConfigurationFacts> installed = ReadConfiguration(m_store.Get(), configurationFile);
    if (!installed) {
      needed = true;
      return S_OK;
    }
    purchased = installed->mode == kPurchased;
    if (!m_catalog) return S_FALSE;
    OwnedBstr text(guid);
    com::ComPtr<IUnknown> node;
    if (FAILED(m_catalog->GetPackageNode(text.Get(), node.Put()))) return S_FALSE;
    const LockedNode package(node);
    if (!package) return S_FALSE;
    const xmlNodePtr current = schema::SelectSingleNode(
        package.Get(), "Nerb:CurrentPackageConfiguration[@Mode=" + QuoteXPathLiteral(installed->mode) + "]");
    if (current != nullptr && installed->time < ModificationTimeOr(current, kZeroDate)) {
      needed = true;
      return S_OK;
    }
    return S_FALSE;
  } catch (...) {
    needed = true;
    return E_FAIL;
  }
}

HRESULT CPackageCatalogModel::GetInstalledPackageAt(int index, std::string& packageCode, bool& purchased) {
  if (index == 0 && m_stale && m_access != nullptr) {
    m_updateCodes.clear();
    m_updatePurchased.clear();
    for (int entry = 0;; ++entry) {
      std::string guid, configurationFile;
      if (m_access->GetPackageListEntry(entry, guid, configurationFile) != S_OK) break;
      bool needed = false, isPurchased = false;
      CheckConfigurationUpdate(guid, needed, isPurchased);
      const std::string code = m_access->CodeFromGuid(guid);
      if (needed) {
        m_updateCodes.push_back(code);
        m_updatePurchased.push_back(isPurchased);
      }
    }
    m_stale = false;
  }
  if (index < 0 || static_cast<std::size_t>(index) >= m_updateCodes.size()) return S_FALSE;
  packageCode = m_updateCodes[static_cast<std::size_t>(index)];
  purchased = m_updatePurchased[static_cast<std::size_t>(index)];
  return S_OK;
}

HRESULT CPackageCatalogModel::IsPackageUpdateNeeded(const std::string& guid,
                                                    const std::optional<std::string>& modificationTime,
                                                    bool& needed) {
  needed = true;
  if (m_access == nullptr) return E_FAIL;
  std::string folder, configurationFile;
  if (m_access->GetPackageEntry(guid, folder, configurationFile) != S_OK) return E_FAIL;
  struct stat status {};
  if (folder.empty() || ::stat(folder.c_str(), &status) != 0) return E_FAIL;
  if (!modificationTime) return E_FAIL;
  EntryTime given;
  if (TryParseEntryTime(*modificationTime, given) && given < LocalEntryTime(status.st_mtime)) needed = false;
  return S_OK;
}

} // namespace navigation
