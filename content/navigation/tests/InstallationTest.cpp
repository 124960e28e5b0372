// Installing packages from their manifest, the package list file, configurations, removal with
// its pending deletions and the list of packages whose configuration needs an update.
#include "content/navigation/CPackageCatalogModel.h"
#include "content/navigation/tests/BookkeepingFixture.h"
#include "content/navigation/tests/FakeLibrary.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/WideText.h"
#include "shared/settings/Settings.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

namespace navigation {
namespace {

namespace fs = std::filesystem;
using store::testing::AppendedMember;
using store::testing::AppendMember;
using store::testing::EditHeaderField;
using store::testing::HaveProgram;
using store::testing::HeaderField;
using store::testing::RunCommand;
using store::testing::TestMember;

// The result is the bare code plus a fixed tail, without braces: "S1" gives
// "S1-0000-0000-0000-000000000000". Tests can therefore work out a package's GUID from its code
// without reading it back.
std::string GuidFor(const std::string& code) { return code + "-0000-0000-0000-000000000000"; }

// The time given for the free mode is what makes a package current or outdated. Stored
// configurations carry 2024-06-01 unless a test says otherwise, so 2024-01-01 here leaves them
// current and 2030-01-01 makes them outdated. The purchased entry stays at 2000-01-01, older than
// every configuration written here.
std::string CatalogFor(const std::string& code, const std::string& freeConfigurationTime) {
  // The code goes into the XML unescaped and doubles as the title, so codes passed in must not
  // contain markup characters or quotes.
  return "<Nerb:PackageCatalog" + std::string(testing::kNerb) + "><Nerb:PackageList>" +
         "<Nerb:Package GUID=\"" + GuidFor(code) + "\" PackageCode=\"" + code +
         "\" ModificationTime=\"2024-01-01T00:00:00.000\"><Nerb:Title>" + code + "</Nerb:Title>"
         "<Nerb:ImplementedDisplayFormat DisplayFormatCode=\"PC\" PackageLayoutFileName=\"layout.xml\"/>"
         "<Nerb:CurrentPackageConfiguration Mode=\"Free\" ModificationTime=\"" + freeConfigurationTime + "\"/>"
         "<Nerb:CurrentPackageConfiguration Mode=\"Purchased\" ModificationTime=\"2000-01-01T00:00:00.000\"/>"
         "</Nerb:Package></Nerb:PackageList></Nerb:PackageCatalog>";
}

// Tests compare the stored file with this text byte for byte, so a repeated call with the same
// arguments has to give the same string.
std::string Configuration(const std::string& code, const std::string& mode,
                          const std::string& time = "2024-06-01T00:00:00.000") {
  return "<Nerb:PackageConfiguration" + std::string(testing::kNerb) + " Version=\"1\" PackageCode=\"" + code +
         "\" Mode=\"" + mode + "\" ModificationTime=\"" + time + "\"><Rights/></Nerb:PackageConfiguration>";
}

/// A model whose deletions of chosen paths fail until they are let through.
class Model : public CPackageCatalogModel {
 public:
  using CPackageCatalogModel::CPackageCatalogModel;
  // Full paths, compared as exact strings; a path spelled another way would not be held back.
  std::vector<std::string> blocked;

 protected:
  // Returning false without touching the file looks to the model like a file that is still in use,
  // which sends the path to the pending deletions.
  bool DeleteOneFile(const std::string& path) override {
    if (std::find(blocked.begin(), blocked.end(), path) != blocked.end()) return false;
    return CPackageCatalogModel::DeleteOneFile(path);
  }
};

// Wires a model to the catalogue and package store of the base fixture, with a fake library
// registered as the COM class that hears of purchases. Each test starts with an empty purchase
// record and an install folder below its own data folder.
class InstallationTest : public testing::BookkeepingFixture {
 protected:
  InstallationTest() {
    com::ComPtr<IClassFactory> factory = com::MakeClassFactory<testing::FakeLibrary>();
    // Registered under the real class id, so code in this process that creates that class gets the
    // fake. The cookie is kept because the destructor needs it to take the registration back.
    EXPECT_EQ(CoRegisterClassObject(kCrateshelfClassId, factory.Get(), CLSCTX_INPROC_SERVER,
                                    REGCLS_MULTIPLEUSE, &m_cookie),
              S_OK);
    // The record lives outside the fixture object, so purchases noted by an earlier test would
    // otherwise be counted in this one.
    testing::Purchased().clear();
    // Removal deletes archives below this folder. One test empties the setting, so it is written
    // anew for each.
    settings::WriteSetting(L"Installation", L"PackageInstallPath", com::FromUtf8(m_data.Path() + "/packages").c_str());
    m_model.SetPackageStore(m_packages.Get());
    m_model.SetPackageAccess(m_access.get());
  }
  // Without this the fake's factory would stay registered after the test that made it.
  ~InstallationTest() override { CoRevokeClassObject(m_cookie); }

  // The file names must match the members that SongMembers builds; the manifest names them as the
  // catalogue and configuration to take in.
  static constexpr char kInitialFiles[] =
      "<InitialPackageCatalogList><InitialPackageCatalog FileName=\"catalog.xml\"/>"
      "</InitialPackageCatalogList><InitialPackageConfiguration FileName=\"config.xml\"/>";

  /// The members of a package of `code`: its catalogue, layout and initial (free)
  /// configuration, a page and a stored media file.
  static std::vector<TestMember> SongMembers(const std::string& code,
                                             const std::string& freeTime = "2024-01-01T00:00:00.000") {
    // The order matters to the tampered-member case, which reaches the page by its index. Page and
    // media are long runs of one letter, so their contents are the same on every call and can be
    // compared after an installation.
    return {{"catalog.xml", CatalogFor(code, freeTime)},
            {"layout.xml", "<Nerb:PackageLayout" + std::string(testing::kNerb) + "/>"},
            {"config.xml", Configuration(code, "Free")},
            {"pages/page.htm", "<html><body>" + std::string(3000, 'p') + "</body></html>"},
            {"media.bin", std::string(20000, 'm'), TestMember::Kind::File, true}};
  }

  /// A package of `code` in the folder `name` (the code unless given).
  std::string MakeSongPackage(const std::string& code, const std::string& freeTime = "2024-01-01T00:00:00.000",
                              const std::string& name = "") {
    // Folder name and code are separate because some tests use codes such as "../../x/y" that
    // cannot name a folder.
    return MakePackage(name.empty() ? code : name, SongMembers(code, freeTime), kInitialFiles);
  }

  // The code is joined directly to the suffix: "S1" gives "CMLFolder/S1PackageConfiguration.xml"
  // below the data folder. This is why a code with separators or ".." could otherwise lead
  // elsewhere.
  std::string ConfigurationPathOf(const std::string& code) const {
    return DataFolder() + "CMLFolder/" + code + "PackageConfiguration.xml";
  }

  // The result is returned unchecked so that tests can expect refusals as well as success. A
  // caller that does not care for the GUID still has a real string passed on for it.
  HRESULT Install(const std::string& folder, std::string* guid = nullptr) {
    std::string ignored;
    return m_model.InstallFromManifest(folder, guid ? guid : &ignored, true, true);
  }

  /// The xmllint answer of an XPath expression over PackageList.xml.
  std::string ListXPath(const std::string& expression) const {
    // The expression stands between single quotes in the shell command, so it must not contain one
    // itself.
    int status = 0;
    const std::string out =
        RunCommand("xmllint --xpath '" + expression + "' '" + PackageListPath() + "' 2>/dev/null", &status);
    // A failed run comes back as a text that no test expects, so the comparison fails and shows
    // the cause instead of an empty value.
    if (status != 0) return "<xmllint failed>";
    return out.ends_with('\n') ? out.substr(0, out.size() - 1) : out;
  }

  // Declared before the model, which keeps a raw pointer to it: members are destroyed in reverse
  // order, so the model goes first.
  std::unique_ptr<CPackageAccess> m_access = MakeAccess();
  Model m_model{m_catalog};
  DWORD m_cookie = 0;
};

// The order S1, S2, S1 must end as S2, S1: installing again drops the old entry and appends a new
// one rather than changing it in place.
TEST_F(InstallationTest, InstallingTwiceLeavesOneEntryAtTheEnd) {
  if (!HaveProgram("xmllint")) GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
  const std::string one = MakeSongPackage("S1");
  const std::string two = MakeSongPackage("S2");
  // Makes sure the list is really absent, or the later check that it was created would prove
  // nothing.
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
  // The entry records the package folder handed to the installer, not the path of the archive
  // within it.
  EXPECT_EQ(ListXPath("string(/NerbPackageList/NerbPackageEntry[2]/@installedPath)"), one);
  EXPECT_EQ(ListXPath("string(/NerbPackageList/NerbPackageEntry[2]/NerbCMLFile/@file)"), ConfigurationPathOf("S1"));
  EXPECT_EQ(ListXPath("string(/NerbPackageList/NerbPackageEntry[2]/NerbCMLFile)"), "Current CML file");
  EXPECT_EQ(Read("../CMLFolder/S1PackageConfiguration.xml"), Configuration("S1", "Free"));

  // The bookkeeping sees the new list at once.
  bool listed = false;
  // This access object existed before the installations, so finding S2 shows that it does not
  // answer from an older state of the list.
  EXPECT_EQ(m_access->IsPackageListed(GuidFor("S2"), listed), S_OK);
  EXPECT_TRUE(listed);
  std::string folder, cml;
  EXPECT_EQ(m_access->GetPackageEntry(GuidFor("S1"), folder, cml), S_OK);
  EXPECT_EQ(folder, one);
}

// Each block breaks a different step, from the missing archive to the package list, and expects
// the result of that step to reach the caller.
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
  // The same package that just failed succeeds with both flags off, and a null GUID pointer is
  // accepted in that call.
  EXPECT_EQ(m_model.InstallFromManifest(noIdentity, nullptr, false, false), S_OK);  // nothing to file
  // A well-formed file with a foreign root element. It must be neither taken as an empty list nor
  // overwritten, hence the check of its bytes afterwards.
  Write("PackageList.xml", "<Other/>");
  EXPECT_EQ(Install(MakeSongPackage("S1")), E_FAIL);  // the list has no root element
  EXPECT_EQ(Read("PackageList.xml"), "<Other/>");
}

/// Every file below `folder` (links as links) with its bytes.
std::map<std::string, std::string> TreeOf(const std::string& folder) {
  // Keyed and sorted by path, so two snapshots compare equal whatever order the folder is walked
  // in. Folders themselves are not recorded; only files count.
  std::map<std::string, std::string> tree;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_directory()) tree[entry.path().string()] = store::testing::ReadBytes(entry.path().string());
  }
  return tree;
}

// Every code is tried by both routes that turn it into a file name, the package installation and
// the downloaded configuration, and both must refuse it.
TEST_F(InstallationTest, APackageCodeNamesAFileOnlyInsideTheConfigurationFolder) {
  // A link in the configuration folder leads out of it.
  const std::string outside = m_data.Path() + "/outside.xml";
  std::ofstream(outside) << "kept";
  // Nothing has been installed yet, so the folder has to be made by hand before the link can be
  // placed in it.
  fs::create_directories(DataFolder() + "CMLFolder");
  fs::create_symlink(outside, ConfigurationPathOf("LINKED"));
  const std::string download = m_data.Path() + "/download.xml";
  // "LINKED" is harmless as a text and is refused only because its file is a link leading out. The
  // code of 300 letters with its 24-character suffix exceeds the 255 bytes a Linux file name may
  // have.
  const std::string codes[] = {"..", "../../x/y", "/abs", "a/b", "a\\b", "", std::string(300, 'c'), "LINKED", "a b"};
  int count = 0;
  for (const std::string& code : codes) {
    SCOPED_TRACE("code \"" + code + "\"");
    // Installed from a package...
    EXPECT_EQ(Install(MakeSongPackage(code, "2024-01-01T00:00:00.000", "P" + std::to_string(count++))), E_FAIL);
    // The description is held per thread, so it is taken right after the installation, before
    // another call can replace it.
    const std::string reason = com::TakeThreadErrorDescription();
    EXPECT_NE(reason.find("package code"), std::string::npos) << reason;
    // ...and sent by the server.
    std::ofstream(download) << Configuration(code, "Purchased");
    std::string got;
    // Preset to true so that the check for false proves the refusal wrote the answer.
    bool purchased = true;
    EXPECT_EQ(m_model.AcceptDownloadedConfiguration(download, got, purchased), E_FAIL);
    EXPECT_FALSE(purchased);
    EXPECT_TRUE(fs::exists(download));
  }
  // Writing through the link would have changed this file.
  EXPECT_EQ(store::testing::ReadBytes(outside), "kept");
  // The whole data folder is searched, since a code like "../../x/y" would leave its file
  // somewhere above the configuration folder. The link made above is the one name allowed.
  for (const auto& [path, bytes] : TreeOf(m_data.Path())) {
    EXPECT_FALSE(path.ends_with("PackageConfiguration.xml") && path != ConfigurationPathOf("LINKED")) << path;
  }
  // A plain code still installs.
  EXPECT_EQ(Install(MakeSongPackage("Plain_Code-1")), S_OK);
  EXPECT_TRUE(fs::exists(ConfigurationPathOf("Plain_Code-1")));
}

// Each case starts from a good package and spoils one thing, so the reason can come only from that
// fault. Distinct reasons show that each fault is recognised for itself and not caught by some
// general failure.
TEST_F(InstallationTest, HostilePackagesAreRefusedForTheirOwnReasonAndChangeNothing) {
  if (!fs::exists("/usr/bin/python3")) GTEST_SKIP() << "python3 is not installed";
  using Edit = std::function<void(const std::string& archive)>;
  struct Case {
    const char* title;
    std::vector<TestMember> extra;  // listed in the manifest beside the good members
    Edit edit;                      // done to the written archive
    const char* reason;
  };
  // Keeps the given part of the file from its start: with 0.6 an archive of 1000 bytes shrinks to
  // 600. A zip file has its directory at the end, so that is what gets lost.
  const auto truncate = [](double part) {
    return [part](const std::string& archive) {
      fs::resize_file(archive, static_cast<std::uintmax_t>(static_cast<double>(fs::file_size(archive)) * part));
    };
  };
  // The last field is a piece of the expected refusal text, not the whole of it. An empty edit
  // leaves the archive as written, for cases where the extra member is the fault.
  const Case cases[] = {
      {"zip-slip", {{"../../escape.htm", "out"}}, {}, "\"..\" part"},
      {"absolute name", {{"/tmp/absolute.htm", "out"}}, {}, "absolute"},
      {"drive letter", {{"C:\\evil.htm", "out"}}, {}, "drive"},
      {"symbolic link", {{"link.htm", "/etc/passwd", TestMember::Kind::Link}}, {}, "symbolic link"},
      {"duplicate name", {}, [](const std::string& a) { EXPECT_TRUE(AppendMember(AppendedMember::Duplicate, a, "pages/page.htm")); },
       "more than one member"},
      {"empty archive", {},
       [](const std::string& a) { store::testing::WriteBytes(a, std::string("PK\5\6") + std::string(18, '\0')); },
       "not in the archive"},
      {"not a zip", {}, [](const std::string& a) { store::testing::WriteBytes(a, "this is no archive at all"); },
       "Not a zip archive"},
      {"zero bytes", {}, [](const std::string& a) { store::testing::WriteBytes(a, ""); }, "empty"},
      {"bad CRC", {}, [](const std::string& a) { EditHeaderField(a, "pages/page.htm", HeaderField::Crc); }, "CRC"},
      {"tampered member", {},
       [](const std::string& a) {
         // The archive is built again from scratch: manifest first, then the change, then writing.
         // The manifest thus holds the digest of the old bytes, and the expected refusal is about
         // the digest, not the CRC.
         std::vector<TestMember> members = store::testing::WithManifest(SongMembers("T"), kInitialFiles);
         // The page is at index 3 in SongMembers and at 4 here, as the manifest stands in front.
         // Byte 20 lies in the run of 'p' after the 12 characters of "<html><body>", so the length
         // stays the same.
         members[4].bytes[20] = 'X';  // the page, after the manifest took its digest
         store::testing::WriteArchive(a, members);
       },
       "MD5 digest differs"},
      {"truncated", {}, truncate(0.6), "cut short"},
      {"1 GiB bomb", {{"bomb.bin", ""}}, [](const std::string& a) { EXPECT_TRUE(AppendMember(AppendedMember::Bomb, a, "bomb.bin")); },
       "ZIP bomb"},
      {"lying size", {}, [](const std::string& a) { EditHeaderField(a, "pages/page.htm", HeaderField::Size); },
       "inflates to"},
  };
  // Taken of the program's data only. The packages are built in a sibling folder, so making them
  // does not disturb the comparison.
  const std::map<std::string, std::string> before = TreeOf(m_data.Path() + "/zolm");
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // The peak resident size never falls during a process, so the difference at the end covers every
  // case in between. Linux counts it in kilobytes.
  const long peakBefore = usage.ru_maxrss;
  std::vector<std::string> reasons;
  int count = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const std::string name = "H" + std::to_string(count++);
    std::vector<TestMember> members = SongMembers("T" + name);
    members.insert(members.end(), c.extra.begin(), c.extra.end());
    // Runs after the extra members are added, so the manifest lists them too and they are not
    // refused merely for being unlisted.
    members = store::testing::WithManifest(members, kInitialFiles);
    // The bomb is listed but made by python.
    std::erase_if(members, [](const TestMember& m) { return m.name == "bomb.bin"; });
    const std::string folder = m_data.Path() + "/packages/" + name;
    fs::create_directories(folder);
    const std::string archive = folder + "/" + name + ".dpk";
    store::testing::WriteArchive(archive, members);
    if (c.edit) c.edit(archive);
    EXPECT_TRUE(FAILED(Install(folder)));
    const std::string reason = com::TakeThreadErrorDescription();
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
  
    // Compares the full texts, so two cases that end in the same message fail here even when both
    // contain their expected piece.
    EXPECT_EQ(std::count(reasons.begin(), reasons.end(), reason), 0) << "one reason for two faults: " << reason;
    reasons.push_back(reason);
  }
  // Refused before anything was taken in: the data folder is as it was, nothing landed outside.
  EXPECT_TRUE(TreeOf(m_data.Path() + "/zolm") == before);
  // Places where "../../escape.htm" could land, depending on the folder it is resolved from: from
  // "packages/H0" it would be "escape.htm" in the data folder.
  for (const char* escaped : {"/escape.htm", "/../escape.htm", "/packages/escape.htm"}) {
    EXPECT_FALSE(fs::exists(m_data.Path() + escaped)) << escaped;
  }
  EXPECT_FALSE(fs::exists("/tmp/absolute.htm"));
  getrusage(RUSAGE_SELF, &usage);
  // The limit is 100 MiB, about a tenth of what the bomb inflates to, so unpacking it whole in
  // memory would exceed it.
  EXPECT_LT(usage.ru_maxrss - peakBefore, 100 * 1024) << "kilobytes more at the peak";

  // A good package installs, and its members read back as they were packed.
  const std::string good = MakeSongPackage("GOOD");
  ASSERT_EQ(Install(good), S_OK);
  for (const TestMember& member : SongMembers("GOOD")) {
    SCOPED_TRACE(member.name);
    std::string listed = member.name;
    // The store is asked with backslashes, "pages\page.htm", while the member was packed as
    // "pages/page.htm"; both must name the same member.
    std::replace(listed.begin(), listed.end(), '/', '\\');
    com::ComPtr<IStream> stream;
    ASSERT_EQ(m_packages->OpenPackageMember(com::FromUtf8(good).c_str(), com::FromUtf8(listed).c_str(), stream.Put()),
              S_OK);
    // A plain comparison keeps a failure from printing 20000 bytes of media.
    EXPECT_TRUE(testing::TextOf(stream.Get()) == member.bytes);
  }
}

TEST_F(InstallationTest, DownloadedConfigurations) {
  // Leaves a free configuration in place, so the first purchased download is a change from free to
  // purchased, which is what counts as a purchase.
  ASSERT_EQ(Install(MakeSongPackage("S1")), S_OK);
  const std::string download = m_data.Path() + "/download.xml";
  std::string code;
  bool purchased = true;

  // The temporary stream closes at the end of the statement, so the file is complete before the
  // model reads it.
  std::ofstream(download) << Configuration("S1", "Purchased");
  EXPECT_EQ(m_model.AcceptDownloadedConfiguration(download, code, purchased), S_OK);
  EXPECT_EQ(code, "S1");
  EXPECT_TRUE(purchased);
  EXPECT_EQ(testing::Purchased(), std::vector<std::string>{testing::FakeGuidOf("S1")});
  // An accepted download is used up; refused ones stay where they are.
  EXPECT_FALSE(fs::exists(download));
  EXPECT_EQ(Read("../CMLFolder/S1PackageConfiguration.xml"), Configuration("S1", "Purchased"));

  // A free configuration never replaces a purchased one; a purchased one again is no purchase.
  std::ofstream(download) << Configuration("S1", "Free");
  // S_FALSE tells a download that was understood but not taken from one that failed.
  EXPECT_EQ(m_model.AcceptDownloadedConfiguration(download, code, purchased), S_FALSE);
  EXPECT_FALSE(purchased);
  EXPECT_EQ(Read("../CMLFolder/S1PackageConfiguration.xml"), Configuration("S1", "Purchased"));
  // The later time makes this a different file, yet the title was already purchased, so the
  // library must not be told a second time.
  std::ofstream(download) << Configuration("S1", "Purchased", "2025-01-01T00:00:00.000");
  EXPECT_EQ(m_model.AcceptDownloadedConfiguration(download, code, purchased), S_OK);
  EXPECT_FALSE(purchased);
  EXPECT_EQ(testing::Purchased().size(), 1u);

  std::ofstream(download) << "<broken";
  EXPECT_EQ(m_model.AcceptDownloadedConfiguration(download, code, purchased), E_FAIL);
  EXPECT_EQ(m_model.AcceptDownloadedConfiguration(m_data.Path() + "/none.xml", code, purchased), E_FAIL);

  // Storing a configuration stream for a known package.
  com::ComPtr<IStream> stream;
  // The refused download still holds its bytes and serves as the source of the stream below.
  ASSERT_EQ(store::testing::ReadBytes(download), "<broken");
  ASSERT_EQ(m_packages->ReadDataFile(com::FromUtf8(download).c_str(), stream.Put()), S_OK);
  // This route stores the stream as it comes: even a text that does not parse replaces the
  // purchased configuration.
  EXPECT_EQ(m_model.InstallPackageConfiguration(GuidFor("S1"), stream.Get()), S_OK);
  EXPECT_EQ(Read("../CMLFolder/S1PackageConfiguration.xml"), "<broken");
  EXPECT_EQ(m_model.InstallPackageConfiguration("{unknown}", stream.Get()), E_FAIL);
}

TEST_F(InstallationTest, RemovalDeletesOnlyThePackagesOwnFiles) {
  const std::string inside = MakeSongPackage("S1");
  ASSERT_EQ(Install(inside), S_OK);
  // A package installed from a folder that is neither the data folder nor the download folder.
  settings::WriteSetting(L"Installation", L"PackageInstallPath", L"");
  // Installed while the install path is empty, so its folder belongs to no place the program may
  // clean up.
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

  // Emptied again because the path was restored for removing S1; with it set, the folder of S2
  // would lie below the download folder.
  settings::WriteSetting(L"Installation", L"PackageInstallPath", L"");
  ASSERT_EQ(m_model.RemovePackage(GuidFor("S2")), S_OK);
  // Only the archive is spared; the configuration and the list entry of S2 go as usual.
  EXPECT_TRUE(fs::exists(outsideArchive));
  EXPECT_FALSE(fs::exists(ConfigurationPathOf("S2")));
  EXPECT_EQ(m_access->IsPackageListed(GuidFor("S2"), listed), S_OK);
  EXPECT_FALSE(listed);
  EXPECT_EQ(m_model.RemovePackage("{not-catalogued}"), E_FAIL);
}

TEST_F(InstallationTest, AFailedDeletionIsQueuedAndDoneByTheNextPass) {
  const std::string folder = MakeSongPackage("S1");
  ASSERT_EQ(Install(folder), S_OK);
  // The same spelling that removal uses, folder plus archive name, or the block would have no
  // effect.
  m_model.blocked = {folder + "/S1.dpk"};
  // Removal succeeds although the archive could not be deleted: the rest is done and the path is
  // left for a later pass.
  ASSERT_EQ(m_model.RemovePackage(GuidFor("S1")), S_OK);
  EXPECT_EQ(m_model.PendingDeletions(), std::list<std::string>{folder + "/S1.dpk"});
  EXPECT_TRUE(fs::exists(folder + "/S1.dpk"));
  EXPECT_FALSE(fs::exists(ConfigurationPathOf("S1")));
  // S_OK here does not mean that the queue is empty; a file that still cannot be deleted stays in
  // it for the next pass.
  EXPECT_EQ(m_model.DeletePendingFiles(), S_OK);  // still in use
  EXPECT_EQ(m_model.PendingDeletions().size(), 1u);
  m_model.blocked.clear();
  EXPECT_EQ(m_model.DeletePendingFiles(), S_OK);
  EXPECT_TRUE(m_model.PendingDeletions().empty());
  EXPECT_FALSE(fs::exists(folder + "/S1.dpk"));
}

TEST_F(InstallationTest, TheUpdateListHoldsPackagesWithNewerOrMissingConfigurations) {
  // 2030 in the catalogue against 2024-06-01 in the stored configuration puts S1 on the list,
  // while S2, with 2024-01-01, is already current.
  ASSERT_EQ(Install(MakeSongPackage("S1", "2030-01-01T00:00:00.000")), S_OK);  // newer in the catalogue
  ASSERT_EQ(Install(MakeSongPackage("S2")), S_OK);                             // current
  ASSERT_EQ(Install(MakeSongPackage("S3")), S_OK);
  fs::remove(ConfigurationPathOf("S3"));                                      // missing

  std::string code;
  bool purchased = true;
  // An enumeration that does not start at 0 never rebuilds the list.
  EXPECT_EQ(m_model.GetInstalledPackageAt(1, code, purchased), S_FALSE);
  // Index 0 builds the list, so index 1, which gave nothing a moment ago, now finds S3. Callers
  // must therefore start at 0 and go on until S_FALSE.
  ASSERT_EQ(m_model.GetInstalledPackageAt(0, code, purchased), S_OK);
  EXPECT_EQ(code, "S1");
  EXPECT_FALSE(purchased);
  ASSERT_EQ(m_model.GetInstalledPackageAt(1, code, purchased), S_OK);
  EXPECT_EQ(code, "S3");
  EXPECT_EQ(m_model.GetInstalledPackageAt(2, code, purchased), S_FALSE);
  EXPECT_FALSE(m_model.IsStale());

  bool needed = false;
  // S_FALSE is the answer for a current configuration; an empty or unknown GUID is an error
  // instead.
  EXPECT_EQ(m_model.CheckConfigurationUpdate(GuidFor("S2"), needed, purchased), S_FALSE);
  EXPECT_FALSE(needed);
  EXPECT_EQ(m_model.CheckConfigurationUpdate("", needed, purchased), E_FAIL);
  EXPECT_EQ(m_model.CheckConfigurationUpdate("{unknown}", needed, purchased), E_FAIL);

  // S3 has no configuration file any more, and that does not make the call fail.
  EXPECT_EQ(m_model.DeletePackageConfigurations(), S_OK);
  EXPECT_FALSE(fs::exists(ConfigurationPathOf("S1")));
  EXPECT_FALSE(fs::exists(ConfigurationPathOf("S2")));
}

TEST_F(InstallationTest, IsPackageUpdateNeededComparesWithTheArchiveTime) {
  const std::string folder = MakeSongPackage("S1");
  ASSERT_EQ(Install(folder), S_OK);
  // The package folder last changed at 2020-06-15 12:00:00 local time.
  std::tm local{};
  // Years count from 1900 and months from 0, so 120 and 5 mean June 2020. The -1 lets mktime
  // decide on daylight saving time.
  local.tm_year = 120, local.tm_mon = 5, local.tm_mday = 15, local.tm_hour = 12, local.tm_isdst = -1;
  const utimbuf times{std::mktime(&local), std::mktime(&local)};
  // Set after the package is made, since creating files in a folder renews its time. Only the
  // folder is dated back, not the archive in it.
  ASSERT_EQ(::utime(folder.c_str(), &times), 0);
  // A text equal to or later than the folder's time means an update is needed; one second earlier,
  // 11:59:59 against 12:00:00, means it is not. A text that cannot be read, or none at all, also
  // gives true.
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
    // Preset to the opposite of the expected answer, so a call that leaves it unwritten fails the
    // check.
    bool needed = !c.needed;
    EXPECT_EQ(m_model.IsPackageUpdateNeeded(GuidFor("S1"), c.text, needed), c.result) << c.text.value_or("<null>");
    EXPECT_EQ(needed, c.needed) << c.text.value_or("<null>");
  }
  bool needed = false;
  // Even when the package is unknown and the call fails, the answer is set to true, so a failure
  // never reads as "no update needed".
  EXPECT_EQ(m_model.IsPackageUpdateNeeded("{unknown}", std::string("2000-01-01"), needed), E_FAIL);
  EXPECT_TRUE(needed);
}

} // namespace
} // namespace navigation
