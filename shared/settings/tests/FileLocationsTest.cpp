// The data folder and the fixed locations below it.
#include "shared/settings/FileLocations.h"

#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"
#include "platform/sys/tests/TestFolder.h"
#include "shared/settings/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace settings {
namespace {

namespace fs = std::filesystem;

constexpr char kFileLocationsKey[] = "Software\\Corvane\\Zolm\\FileLocations";

// The order of the members matters: m_dataHome and m_common are built from m_data, so it has to be
// declared before them. Pointing XDG_DATA_HOME at the test folder makes the common data folder
// m_common.
class FileLocations : public ::testing::Test {
protected:
  registry::testing::TestHome m_home;
  sys::test::TestFolder m_data;
  sys::test::ScopedEnv m_dataHome{"XDG_DATA_HOME", m_data.Path()};
  const std::string m_common = m_data.Path() + "/zolm";

  static void Touch(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << "x";
  }
};

TEST_F(FileLocations, MissingOrEmptyDatapathTakesTheCommonFolderAndWritesItBack) {
  // The cast gives the list one element type; a bare nullptr next to a string literal would not
  // compile here.
  for (const char* stored : {static_cast<const char*>(nullptr), ""}) {
    SCOPED_TRACE(stored ? "empty value" : "no value");
    // The first round stores the common folder as "datapath", so the tree is deleted to give the
    // second round a fresh start.
    registry::DeleteTree(HKEY_LOCAL_MACHINE, kFileLocationsKey);
    if (stored) {
      registry::WriteString(HKEY_LOCAL_MACHINE, kFileLocationsKey, "datapath", stored);
    }
    EXPECT_EQ(GetDataPath(), m_common);
    EXPECT_EQ(registry::ReadString(HKEY_LOCAL_MACHINE, kFileLocationsKey, "datapath"), m_common);
    struct stat info {};
    ASSERT_EQ(stat(m_common.c_str(), &info), 0);
    // The mask drops the file type bits and leaves only the permissions, which must give the owner
    // alone full access.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
  }
}

TEST_F(FileLocations, LocationsJoinTheDataFolderCreateTheirFoldersAndDropObsoleteValues) {
  // Neither "own" nor "data" exists yet, so the first getter has to create more than one level.
  const std::string data = m_data.Path() + "/own/data";
  // Copying char by char into a wide string is right only for ASCII paths.
  WriteSetting(L"FileLocations", L"datapath", std::wstring(data.begin(), data.end()).c_str());
  struct Case {
    std::string (*getter)();
    const char* obsolete; ///< null: none
    std::string path;
  } cases[] = {
      {GetDataPath, nullptr, data},
      {GetPMLFolder, "PMLFolder", data + "/CMLFolder/"},
      {GetCMLFolder, "CMLFolder", data + "/CMLFolder/"},
      {GetPackagesFolder, nullptr, data + "/Packages/"},
      {GetPackageCatalogFolder, "PackageCatalog", data + "/PackageConfig/"},
      {GetPackageListPath, "PackageList", data + "/PackageConfig/PackageList.xml"},
      {GetServerConfigurationPath, "ServerConfiguration",
       data + "/PackageConfig/ServerConfiguration.xml"},
      {GetCSSStyleSheetPath, "CSSStyleSheet", data + "/Content/Page.css"},
      {GetXSLStyleSheetPath, "XSLStyleSheet", data + "/Content/Page.xsl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    if (c.obsolete) {
      // The old value is planted just before the call, so its absence afterwards shows that this
      // getter removed it. The PML and CML getters return the same folder but clear different
      // values.
      registry::WriteString(HKEY_LOCAL_MACHINE, kFileLocationsKey, c.obsolete, "/old/place");
    }
    EXPECT_EQ(c.getter(), c.path);
    // For a path ending in "/", parent_path gives the folder itself; for a file path it gives the
    // folder that holds the file. For the data folder, which has no final slash, it is the level
    // above.
    EXPECT_TRUE(fs::is_directory(fs::path(c.path).parent_path()));
    if (c.obsolete) {
      EXPECT_FALSE(registry::ReadString(HKEY_LOCAL_MACHINE, kFileLocationsKey, c.obsolete));
    }
  }
  EXPECT_EQ(registry::ReadString(HKEY_LOCAL_MACHINE, kFileLocationsKey, "datapath"), data)
      << "a stored data folder is kept";
}

TEST_F(FileLocations, FindFileLocationPrefersTheStoredFileThenSearchesThenFallsBack) {
  const std::string data = GetDataPath();
  Touch(data + "/.hidden/Skin.xml");
  Touch(data + "/b/deeper/SKIN.XML");
  Touch(data + "/a/other.txt");
  fs::create_directories(data + "/folder.xml");

  // No "Skin" value is stored yet, so the search runs: it skips .hidden, finds nothing in a, and
  // then goes down through b to deeper.
  EXPECT_EQ(FindFileLocation("skin.xml", L"Skin", nullptr), data + "/b/deeper/skin.xml")
      << "case-insensitive search that skips dot folders";
  WriteSetting(L"FileLocations", L"Skin", (std::wstring(data.begin(), data.end()) + L"/a/other.txt").c_str());
  // The stored path wins although its file has another name, since only its being an openable file
  // counts.
  EXPECT_EQ(FindFileLocation("skin.xml", L"Skin", nullptr), data + "/a/other.txt")
      << "an existing stored file wins";
  WriteSetting(L"FileLocations", L"Skin", (std::wstring(data.begin(), data.end()) + L"/a").c_str());
  // The stored path now names the folder a, so it is refused; the search finds no missing.xml
  // either, which leaves the fallback.
  EXPECT_EQ(FindFileLocation("missing.xml", L"Skin", "/fallback"), "/fallback/missing.xml")
      << "a stored folder does not count";
  EXPECT_EQ(FindFileLocation("missing.xml", L"Skin", nullptr), "");
  // A folder with the wanted name is only searched, not taken as a match.
  EXPECT_EQ(FindFileLocation("folder.xml", L"None", nullptr), "") << "folders are not files";
}

} // namespace
} // namespace settings
