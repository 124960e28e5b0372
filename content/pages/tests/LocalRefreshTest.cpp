// The local package refresh: once per newer program version the packages of the package list
// whose files are there are installed again, and start-up then lets the library index anew.
#include "content/pages/tests/LeafwardenFixture.h"
// (first: it settles which HWND is which)
#include "content/navigation/tests/FakeLibrary.h"
#include "platform/sys/ModulePath.h"
#include "platform/sys/tests/TestFolder.h"
#include "platform/transfer/tests/HttpTestServer.h"
#include "shared/files/FileVersion.h"
#include "shared/settings/FileLocations.h"

#include <filesystem>

namespace pages::testing {
namespace {

/// A package library that counts its full index passes.
class PassCountingLibrary final : public navigation::testing::FakeLibrary {
 public:
  static inline int passes = 0;
  HRESULT UpdateSynchronous() override { return ++passes, S_OK; }
};

std::string RefreshedVersion() { return settings::ReadSettingText(L"Installation", L"CatalogUpdatedLocally", ""); }

class LocalRefreshTest : public LeafwardenTest {
 protected:
  void SetUp() override {
    LeafwardenTest::SetUp();
    UseNavigationManager();
    UseDownloadManager();
    UseLibraryClass(&com::CreateInstanceOf<PassCountingLibrary>);
    PassCountingLibrary::passes = 0;
    transfer::testing::WriteFile(m_folder.Path() + "/there.dpk", "package");
  }
  void TearDown() override {
    if (manager) manager->ShutDown();
    LeafwardenTest::TearDown();
  }
  /// The package list of the data folder with entries for `files` (in the test's folder).
  void WritePackageList(const std::vector<std::string>& files) const {
    std::string list = "<NerbPackageList>";
    for (const std::string& file : files)
      list += "<NerbPackageEntry installedPath='" + m_folder.Path() + "/" + file + "' guid='guid-" + file + "'/>";
    const std::string path = settings::GetPackageListPath();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    transfer::testing::WriteFile(path, list + "</NerbPackageList>");
  }

  sys::test::TestFolder m_folder;
  sys::test::ScopedEnv m_dataHome{"XDG_DATA_HOME", m_folder.Path() + "/data"};
  const std::string m_current = files::GetFileVersionText(sys::ProgramPath());
};

TEST_F(LocalRefreshTest, PackagesAreInstalledAgainOncePerNewerProgramVersion) {
  ASSERT_FALSE(m_current.empty()) << "the test program carries no version note";
  Create();
  ASSERT_EQ(manager->StartUp(), S_OK);
  const struct {
    const char* stored;
    std::vector<std::string> files;  ///< the package list's entries; none: no list at all
    bool refreshed;
    std::vector<std::string> validated;
    bool recorded;  ///< the current version is stored afterwards
  } cases[] = {
      {"", {"there.dpk", "missing.dpk"}, true, {m_folder.Path() + "/there.dpk guid-there.dpk"}, true},
      {"0.0.0.1", {"missing.dpk"}, false, {}, true},  // every file missing: the version is still recorded
      {"", {}, false, {}, false},                     // no list: the next start tries again
      {"65535.0.0.0", {"there.dpk"}, false, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    std::filesystem::remove(settings::GetPackageListPath());
    if (!c.files.empty()) WritePackageList(c.files);
    settings::WriteSetting(L"Installation", L"CatalogUpdatedLocally", com::FromUtf8(c.stored).c_str());
    navigation->validated.clear();
    EXPECT_EQ(manager->RefreshLocalPackageConfigurations(), c.refreshed);
    EXPECT_EQ(navigation->validated, c.validated);
    EXPECT_EQ(RefreshedVersion(), c.recorded ? m_current : std::string(c.stored));
  }
  // The same version again refreshes nothing.
  WritePackageList({"there.dpk"});
  settings::WriteSetting(L"Installation", L"CatalogUpdatedLocally", com::FromUtf8(m_current).c_str());
  EXPECT_FALSE(manager->RefreshLocalPackageConfigurations());
}

TEST_F(LocalRefreshTest, StartUpLetsTheLibraryIndexAnewOnlyAfterARefresh) {
  WritePackageList({"there.dpk"});
  settings::WriteSetting(L"Installation", L"CatalogUpdatedLocally", L"");
  Create();
  ASSERT_EQ(manager->StartUp(), S_OK);
  EXPECT_EQ(PassCountingLibrary::passes, 1);
  EXPECT_NE(std::ranges::find(host->splash, "Upgrading catalog"), host->splash.end());
  manager->ShutDown();

  // The next start with the same program refreshes nothing.
  Create();
  ASSERT_EQ(manager->StartUp(), S_OK);
  EXPECT_EQ(PassCountingLibrary::passes, 1);
}

} // namespace
} // namespace pages::testing
