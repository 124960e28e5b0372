// The navigation manager's installer and download-data entries: what each passes on and how
// it brings the sinks, the view and the bookkeeping up to date.
#include "content/pathwarden/tests/PathwardenObFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace pathwarden {
namespace {

using testing::Log;

using PathwardenInstalls = testing::PathwardenObFixture;

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

TEST_F(PathwardenInstalls, AnUnreadableManifestStillTellsTheSinksAndTheLibrary) {
  AttachView();
  navigation::OwnedBstr folder((std::filesystem::path(m_data.Path()) / "no-such-package").string());
  EXPECT_TRUE(FAILED(m_object->InstallPackage(folder.Get())));
  EXPECT_EQ(Take(), (Log{"event 1", "installed ''"}));
}

TEST_F(PathwardenInstalls, RemovePackageEndsOnTheHomePageEvenWhenItFails) {
  AttachView();
  navigation::OwnedBstr guid("{00000000-0000-0000-0000-000000000000}");
  m_object->RemovePackage(guid.Get());
  EXPECT_EQ(Take(), (Log{"event 1", "go x-nerblib://navigator/PlayerDefault.html"}));

  // With a song loaded the home page names it.
  navigation::OwnedBstr song("x-nerblib://navigator/PlayerDefault.html#Blue");
  ASSERT_EQ(m_object->Navigate(song.Get()), S_OK);
  Take();
  m_object->RemovePackage(guid.Get());
  EXPECT_EQ(Take(), (Log{"event 1", "go x-nerblib://navigator/PlayerDefault.html#Blue"}));
}

TEST_F(PathwardenInstalls, UnsupportedDownloadDataIsRefused) {
  const BYTE byte = 0;
  EXPECT_EQ(m_object->ProcessPurchasedPkgList(&byte, 1), E_FAIL);
  EXPECT_EQ(m_object->ProcessPkgCatUpdateList(L"x"), E_FAIL);
}

TEST_F(PathwardenInstalls, InstallPackageIfValidInstallsOnlyWhatTheCatalogueLacks) {
  const struct {
    const char* guid;
    bool succeeds;
  } cases[] = {
      {testing::kGuid, true},                                  // listed: S_FALSE, nothing installed
      {"{00000000-0000-4000-8000-000000000001}", false},       // unlisted, and its folder is missing
  };
  for (const auto& c : cases) {
    navigation::OwnedBstr folder((std::filesystem::path(m_data.Path()) / "no-such-package").string()), guid(c.guid);
    BOOL ok = !c.succeeds;
    const HRESULT hr = m_object->InstallPackageIfValid(folder.Get(), guid.Get(), &ok);
    EXPECT_EQ(hr == S_FALSE, c.succeeds) << c.guid;
    EXPECT_EQ(ok, c.succeeds ? TRUE : FALSE) << c.guid;
    EXPECT_EQ(Take(), Log{"event 1"}) << c.guid;
  }
}

TEST_F(PathwardenInstalls, ACatalogueUpdateLeavesNoTemporaryFileAndHonoursTheSuppression) {
  const std::string temp = m_data.Path();  // the fixture's temporary folder
  const auto countTemps = [&] {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(temp))
      count += entry.path().filename().string().rfind("zol", 0) == 0;
    return count;
  };
  const int before = countTemps();
  const std::string notAZip = "not a zip";
  const auto* bytes = reinterpret_cast<const BYTE*>(notAZip.data());
  EXPECT_EQ(m_object->ProcessPkgCatUpdate(bytes, notAZip.size()), E_FAIL);
  EXPECT_EQ(Take(), Log{"event 1"});
  m_object->ExecCommand(kCommandSuppressCatalogUpdateEvents, nullptr);
  m_object->ProcessPkgCatUpdate(bytes, notAZip.size());
  EXPECT_EQ(Take(), Log{});
  EXPECT_EQ(countTemps(), before) << "the update's temporary file is removed";
}

TEST_F(PathwardenInstalls, StyleSheetsAreReplacedByTheDownloadsAndAMissingOneStays) {
  const std::string xsl = m_access->GetBookkeepingPath(navigation::BookkeepingPath::kXslStyleSheet);
  const std::string css = m_access->GetBookkeepingPath(navigation::BookkeepingPath::kCssStyleSheet);
  std::filesystem::create_directories(std::filesystem::path(xsl).parent_path());
  std::filesystem::create_directories(std::filesystem::path(css).parent_path());
  WriteFile(xsl, "old xsl");
  WriteFile(css, "old css");
  const std::filesystem::path folder = m_data.Path();
  const std::string newXsl = WriteFile(folder / "new.xsl", "new xsl");
  const std::string missing = (folder / "missing.css").string();
  EXPECT_EQ(m_object->ProcessStyleSheets(com::FromUtf8(newXsl).c_str(), com::FromUtf8(missing).c_str()), S_OK);
  EXPECT_EQ(FileText(xsl), "new xsl");
  EXPECT_EQ(FileText(css), "old css") << "a sheet whose download is missing is kept";
  EXPECT_FALSE(std::filesystem::exists(newXsl));
  EXPECT_EQ(Take(), Log{}) << "style sheets change no content";
}

} // namespace
} // namespace pathwarden
