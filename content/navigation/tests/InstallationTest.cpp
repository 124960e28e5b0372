// Installing packages from their manifest, the package list file, configurations, removal with
// its pending deletions and the list of packages whose configuration needs an update.
#include "content/navigation/CPackageCatalogModel.h"
#include "content/navigation/tests/BookkeepingFixture.h"
#include "content/navigation/tests/FakeLibrary.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/WideText.h"
#include "shared/settings/Settings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <fstream>

namespace navigation {
namespace {

namespace fs = std::filesystem;
using store::testing::HaveProgram;
using store::testing::RunCommand;

std::string GuidFor(const std::string& code) { return "{" + code + "-0000-0000-0000-000000000000}"; }

std::string CatalogFor(const std::string& code, const std::string& freeConfigurationTime) {
  return "<Nerb:PackageCatalog" + std::string(testing::kNerb) + "><Nerb:PackageList>" +
         "<Nerb:Package GUID=\"" + GuidFor(code) + "\" PackageCode=\"" + code +
         "\" ModificationTime=\"2024-01-01T00:00:00.000\"><Nerb:Title>" + code + "</Nerb:Title>"
         "<Nerb:ImplementedDisplayFormat DisplayFormatCode=\"PC\" PackageLayoutFileName=\"layout.xml\"/>"
         "<Nerb:CurrentPackageConfiguration Mode=\"Free\" ModificationTime=\"" + freeConfigurationTime + "\"/>"
         "<Nerb:CurrentPackageConfiguration Mode=\"Purchased\" ModificationTime=\"2000-01-01T00:00:00.000\"/>"
         "</Nerb:Package></Nerb:PackageList></Nerb:PackageCatalog>";
}

std::string Configuration(const std::string& code, const std::string& mode,
                          const std::string& time = "2024-06-01T00:00:00.000") {
  return "<Nerb:PackageConfiguration" + std::string(testing::kNerb) + " Version=\"1\" PackageCode=\"" + code +
         "\" Mode=\"" + mode + "\" ModificationTime=\"" + time + "\"><Rights/></Nerb:PackageConfiguration>";
}

/// A model whose deletions of chosen paths fail until they are let through.
class Model : public CPackageCatalogModel {
 public:
  using CPackageCatalogModel::CPackageCatalogModel;
  std::vector<std::string> blocked;

 protected:
  bool DeleteOneFile(const std::string& path) override {
    if (std::find(blocked.begin(), blocked.end(), path) != blocked.end()) return false;
    return CPackageCatalogModel::DeleteOneFile(path);
  }
};

class InstallationTest : public testing::BookkeepingFixture {
 protected:
  InstallationTest() {
    com::ComPtr<IClassFactory> factory = com::MakeClassFactory<testing::FakeLibrary>();
    EXPECT_EQ(CoRegisterClassObject(kCrateshelfClassId, factory.Get(), CLSCTX_INPROC_SERVER,
                                    REGCLS_MULTIPLEUSE, &m_cookie),
              S_OK);
    testing::Purchased().clear();
    settings::WriteSetting(L"Installation", L"PackageInstallPath", com::FromUtf8(m_data.Path() + "/packages").c_str());
    m_model.SetPackageStore(m_packages.Get());
    m_model.SetPackageAccess(m_access.get());
  }
  ~InstallationTest() override { CoRevokeClassObject(m_cookie); }

  /// A package of `code` with its catalogue, layout and initial (free) configuration.
  std::string MakeSongPackage(const std::string& code, const std::string& freeTime = "2024-01-01T00:00:00.000") {
    return MakePackage(code,
                       {{"catalog.xml", CatalogFor(code, freeTime)},
                        {"layout.xml", "<Nerb:PackageLayout" + std::string(testing::kNerb) + "/>"},
                        {"config.xml", Configuration(code, "Free")}},
                       "<InitialPackageCatalogList><InitialPackageCatalog FileName=\"catalog.xml\"/>"
                       "</InitialPackageCatalogList><InitialPackageConfiguration FileName=\"config.xml\"/>");
  }

  std::string ConfigurationPathOf(const std::string& code) const {
    return DataFolder() + "CMLFolder/" + code + "PackageConfiguration.xml";
  }

  HRESULT Install(const std::string& folder, std::string* guid = nullptr) {
    std::string ignored;
    return m_model.InstallFromManifest(folder, guid ? guid : &ignored, true, true);
  }

  /// The xmllint answer of an XPath expression over PackageList.xml.
  std::string ListXPath(const std::string& expression) const {
    int status = 0;
    const std::string out =
        RunCommand("xmllint --xpath '" + expression + "' '" + PackageListPath() + "' 2>/dev/null", &status);
    if (status != 0) return "<xmllint failed>";
    return out.ends_with('\n') ? out.substr(0, out.size() - 1) : out;
  }

  std::unique_ptr<CPackageAccess> m_access = MakeAccess();
  Model m_model{m_catalog};
  DWORD m_cookie = 0;
};

TEST_F(InstallationTest, InstallingTwiceLeavesOneEntryAtTheEnd) {
  if (!HaveProgram("xmllint")) GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
  const std::string one = MakeSongPackage("S1");
  const std::string two = MakeSongPackage("S2");
  ASSERT_FALSE(fs::exists(PackageListPath()));
  std::string guid;
  ASSERT_EQ(Install(one, &guid), S_OK);
  EXPECT_EQ(guid, GuidFor("S1"));
  EXPECT_TRUE(fs::exists(PackageListPath()));  // the missing list was created
  ASSERT_EQ(Install(two), S_OK);
  ASSERT_EQ(Install(one), S_OK);

  EXPECT_EQ(ListXPath("count(/NerbPackageList/NerbPackageEntry)"), "2");
  EXPECT_EQ(ListXPath("string(/NerbPackageList/NerbPackageEntry[1]/@guid)"), GuidFor("S2"));
  EXPECT_EQ(ListXPath("string(/NerbPackageList/NerbPackageEntry[2]/@guid)"), GuidFor("S1"));
  EXPECT_EQ(ListXPath("string(/NerbPackageList/NerbPackageEntry[2]/@installedPath)"), one);
  EXPECT_EQ(ListXPath("string(/NerbPackageList/NerbPackageEntry[2]/NerbCMLFile/@file)"), ConfigurationPathOf("S1"));
  EXPECT_EQ(ListXPath("string(/NerbPackageList/NerbPackageEntry[2]/NerbCMLFile)"), "Current CML file");
  EXPECT_EQ(Read("../CMLFolder/S1PackageConfiguration.xml"), Configuration("S1", "Free"));

  // The bookkeeping sees the new list at once.
  bool listed = false;
  EXPECT_EQ(m_access->IsPackageListed(GuidFor("S2"), listed), S_OK);
  EXPECT_TRUE(listed);
  std::string folder, cml;
  EXPECT_EQ(m_access->GetPackageEntry(GuidFor("S1"), folder, cml), S_OK);
  EXPECT_EQ(folder, one);
}

TEST_F(InstallationTest, FailedInstallationsReportTheFailingStep) {
  const std::string empty = m_data.Path() + "/packages/none";
  fs::create_directories(empty);
  EXPECT_EQ(Install(empty), HRESULT(0xC1000003));  // no archive: the store's failure
  const std::string noCatalog =
      MakePackage("NC", {}, "<InitialPackageCatalogList><InitialPackageCatalog FileName=\"gone.xml\"/>"
                            "</InitialPackageCatalogList>");
  EXPECT_EQ(Install(noCatalog), HRESULT(0xC1000003));  // the catalogue member's failure
  const std::string noIdentity = MakePackage("NI", {});
  EXPECT_EQ(Install(noIdentity), E_FAIL);
  EXPECT_EQ(m_model.InstallFromManifest(noIdentity, nullptr, false, false), S_OK);  // nothing to file
  Write("PackageList.xml", "<Other/>");
  EXPECT_EQ(Install(MakeSongPackage("S1")), E_FAIL);  // the list has no root element
  EXPECT_EQ(Read("PackageList.xml"), "<Other/>");
}

TEST_F(InstallationTest, DownloadedConfigurations) {
  ASSERT_EQ(Install(MakeSongPackage("S1")), S_OK);
  const std::string download = m_data.Path() + "/download.xml";
  std::string code;
  bool purchased = true;

  std::ofstream(download) << Configuration("S1", "Purchased");
  EXPECT_EQ(m_model.AcceptDownloadedConfiguration(download, code, purchased), S_OK);
  EXPECT_EQ(code, "S1");
  EXPECT_TRUE(purchased);
  EXPECT_EQ(testing::Purchased(), std::vector<std::string>{testing::FakeGuidOf("S1")});
  EXPECT_FALSE(fs::exists(download));
  EXPECT_EQ(Read("../CMLFolder/S1PackageConfiguration.xml"), Configuration("S1", "Purchased"));

  // A free configuration never replaces a purchased one; a purchased one again is no purchase.
  std::ofstream(download) << Configuration("S1", "Free");
  EXPECT_EQ(m_model.AcceptDownloadedConfiguration(download, code, purchased), S_FALSE);
  EXPECT_FALSE(purchased);
  EXPECT_EQ(Read("../CMLFolder/S1PackageConfiguration.xml"), Configuration("S1", "Purchased"));
  std::ofstream(download) << Configuration("S1", "Purchased", "2025-01-01T00:00:00.000");
  EXPECT_EQ(m_model.AcceptDownloadedConfiguration(download, code, purchased), S_OK);
  EXPECT_FALSE(purchased);
  EXPECT_EQ(testing::Purchased().size(), 1u);

  std::ofstream(download) << "<broken";
  EXPECT_EQ(m_model.AcceptDownloadedConfiguration(download, code, purchased), E_FAIL);
  EXPECT_EQ(m_model.AcceptDownloadedConfiguration(m_data.Path() + "/none.xml", code, purchased), E_FAIL);

  // Storing a configuration stream for a known package.
  com::ComPtr<IStream> stream;
  ASSERT_EQ(store::testing::ReadBytes(download), "<broken");
  ASSERT_EQ(m_packages->ReadDataFile(com::FromUtf8(download).c_str(), stream.Put()), S_OK);
  EXPECT_EQ(m_model.InstallPackageConfiguration(GuidFor("S1"), stream.Get()), S_OK);
  EXPECT_EQ(Read("../CMLFolder/S1PackageConfiguration.xml"), "<broken");
  EXPECT_EQ(m_model.InstallPackageConfiguration("{unknown}", stream.Get()), E_FAIL);
}

TEST_F(InstallationTest, RemovalDeletesOnlyThePackagesOwnFiles) {
  const std::string inside = MakeSongPackage("S1");
  ASSERT_EQ(Install(inside), S_OK);
  // A package installed from a folder that is neither the data folder nor the download folder.
  settings::WriteSetting(L"Installation", L"PackageInstallPath", L"");
  ASSERT_EQ(Install(MakeSongPackage("S2")), S_OK);
  const std::string outsideArchive = m_data.Path() + "/packages/S2/S2.dpk";
  settings::WriteSetting(L"Installation", L"PackageInstallPath", com::FromUtf8(m_data.Path() + "/packages").c_str());

  ASSERT_EQ(m_model.RemovePackage(GuidFor("S1")), S_OK);
  EXPECT_FALSE(fs::exists(inside + "/S1.dpk"));
  EXPECT_TRUE(fs::exists(inside));  // never a folder
  EXPECT_FALSE(fs::exists(ConfigurationPathOf("S1")));
  bool listed = true;
  EXPECT_EQ(m_access->IsPackageListed(GuidFor("S1"), listed), S_OK);
  EXPECT_FALSE(listed);
  std::string folder, cml;
  EXPECT_EQ(m_access->GetPackageEntry(GuidFor("S1"), folder, cml), S_FALSE);
  EXPECT_TRUE(m_model.PendingDeletions().empty());

  settings::WriteSetting(L"Installation", L"PackageInstallPath", L"");
  ASSERT_EQ(m_model.RemovePackage(GuidFor("S2")), S_OK);
  EXPECT_TRUE(fs::exists(outsideArchive));
  EXPECT_FALSE(fs::exists(ConfigurationPathOf("S2")));
  EXPECT_EQ(m_access->IsPackageListed(GuidFor("S2"), listed), S_OK);
  EXPECT_FALSE(listed);
  EXPECT_EQ(m_model.RemovePackage("{not-catalogued}"), E_FAIL);
}

TEST_F(InstallationTest, AFailedDeletionIsQueuedAndDoneByTheNextPass) {
  const std::string folder = MakeSongPackage("S1");
  ASSERT_EQ(Install(folder), S_OK);
  m_model.blocked = {folder + "/S1.dpk"};
  ASSERT_EQ(m_model.RemovePackage(GuidFor("S1")), S_OK);
  EXPECT_EQ(m_model.PendingDeletions(), std::list<std::string>{folder + "/S1.dpk"});
  EXPECT_TRUE(fs::exists(folder + "/S1.dpk"));
  EXPECT_FALSE(fs::exists(ConfigurationPathOf("S1")));
  EXPECT_EQ(m_model.DeletePendingFiles(), S_OK);  // still in use
  EXPECT_EQ(m_model.PendingDeletions().size(), 1u);
  m_model.blocked.clear();
  EXPECT_EQ(m_model.DeletePendingFiles(), S_OK);
  EXPECT_TRUE(m_model.PendingDeletions().empty());
  EXPECT_FALSE(fs::exists(folder + "/S1.dpk"));
}

TEST_F(InstallationTest, TheUpdateListHoldsPackagesWithNewerOrMissingConfigurations) {
  ASSERT_EQ(Install(MakeSongPackage("S1", "2030-01-01T00:00:00.000")), S_OK);  // newer in the catalogue
  ASSERT_EQ(Install(MakeSongPackage("S2")), S_OK);                             // current
  ASSERT_EQ(Install(MakeSongPackage("S3")), S_OK);
  fs::remove(ConfigurationPathOf("S3"));                                      // missing

  std::string code;
  bool purchased = true;
  // An enumeration that does not start at 0 never rebuilds the list.
  EXPECT_EQ(m_model.GetInstalledPackageAt(1, code, purchased), S_FALSE);
  ASSERT_EQ(m_model.GetInstalledPackageAt(0, code, purchased), S_OK);
  EXPECT_EQ(code, "S1");
  EXPECT_FALSE(purchased);
  ASSERT_EQ(m_model.GetInstalledPackageAt(1, code, purchased), S_OK);
  EXPECT_EQ(code, "S3");
  EXPECT_EQ(m_model.GetInstalledPackageAt(2, code, purchased), S_FALSE);
  EXPECT_FALSE(m_model.IsStale());

  bool needed = false;
  EXPECT_EQ(m_model.CheckConfigurationUpdate(GuidFor("S2"), needed, purchased), S_FALSE);
  EXPECT_FALSE(needed);
  EXPECT_EQ(m_model.CheckConfigurationUpdate("", needed, purchased), E_FAIL);
  EXPECT_EQ(m_model.CheckConfigurationUpdate("{unknown}", needed, purchased), E_FAIL);

  EXPECT_EQ(m_model.DeletePackageConfigurations(), S_OK);
  EXPECT_FALSE(fs::exists(ConfigurationPathOf("S1")));
  EXPECT_FALSE(fs::exists(ConfigurationPathOf("S2")));
}

TEST_F(InstallationTest, IsPackageUpdateNeededComparesWithTheArchiveTime) {
  const std::string folder = MakeSongPackage("S1");
  ASSERT_EQ(Install(folder), S_OK);
  // The package folder last changed at 2020-06-15 12:00:00 local time.
  std::tm local{};
  local.tm_year = 120, local.tm_mon = 5, local.tm_mday = 15, local.tm_hour = 12, local.tm_isdst = -1;
  const utimbuf times{std::mktime(&local), std::mktime(&local)};
  ASSERT_EQ(::utime(folder.c_str(), &times), 0);
  struct Case {
    std::optional<std::string> text;
    HRESULT result;
    bool needed;
  } cases[] = {
      {"2020-06-15T11:59:59.000", S_OK, false},
      {"2020-06-15T12:00:00.000", S_OK, true},  // equal keeps the update
      {"2021-01-01T00:00:00.000", S_OK, true},
      {"2019", S_OK, false},                     // a short text keeps the defaults for its tail
      {"not a time", S_OK, true},
      {std::nullopt, E_FAIL, true},
  };
  for (const Case& c : cases) {
    bool needed = !c.needed;
    EXPECT_EQ(m_model.IsPackageUpdateNeeded(GuidFor("S1"), c.text, needed), c.result) << c.text.value_or("<null>");
    EXPECT_EQ(needed, c.needed) << c.text.value_or("<null>");
  }
  bool needed = false;
  EXPECT_EQ(m_model.IsPackageUpdateNeeded("{unknown}", std::string("2000-01-01"), needed), E_FAIL);
  EXPECT_TRUE(needed);
}

} // namespace
} // namespace navigation
