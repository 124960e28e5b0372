// Package verification: every listed file present, plainly named, intact and with the
// manifest's digest; each fault names its member in the thread's error information.
#include "content/store/StoreCodes.h"
#include "content/store/tests/StoreFixture.h"
#include "content/store/tests/TestPackage.h"
#include "platform/com/ErrorInfo.h"

#include <filesystem>
#include <optional>

namespace store {
namespace {

using testing::DigestOf;
using testing::HeaderField;
using testing::ManifestEntry;
using testing::ManifestText;
using testing::TestMember;

const std::string kPage = "<Page>a page of the package</Page>";
const std::string kMedia(5000, 'm');

// One row of the table test: MakePackage turns listed, members, withFileList and edit into a
// package on disk, while expected, member and what describe the answer.
struct VerifyCase {
  const char* title;
  std::vector<ManifestEntry> listed;
  std::vector<TestMember> members;  // besides the manifest
  // The faults in the table share the one code kPackageMissing, so the reason text is what tells
  // them apart.
  HRESULT expected;
  std::string member;                // named in the reason
  std::string what = "";             // also in the reason
  bool withFileList = true;
  std::optional<std::pair<std::string, HeaderField>> edit = std::nullopt;
};

class VerifyPackage : public testing::StoreFixture {
 protected:
  // Builds a package folder and returns its path. The archive takes the folder's own name, so PKG0
  // holds PKG0/PKG0.dpk. The manifest is written from listed, not from members, which lets a case
  // list files the archive lacks.
  std::string MakePackage(const VerifyCase& c) {
    const std::string folder = PathOf(std::string("PKG") + std::to_string(m_count++));
    std::filesystem::create_directories(folder);
    std::vector<TestMember> members = {{"PackageManifest.enc", ManifestText(c.listed, {}, c.withFileList)}};
    members.insert(members.end(), c.members.begin(), c.members.end());
    const std::string archive = folder + "/" + folder.substr(folder.rfind('/') + 1) + ".dpk";
    testing::WriteArchive(archive, members);
    // The edit patches a finished file, so it has to follow WriteArchive.
    if (c.edit) testing::EditHeaderField(archive, c.edit->first, c.edit->second);
    return folder;
  }
  // Gives each package of a test its own folder, so one case cannot pick up another's archive.
  int m_count = 0;
};

TEST_F(VerifyPackage, GoodPackagesPassAndEachFaultNamesItsMember) {
  const std::string pageHash = DigestOf(kPage), mediaHash = DigestOf(kMedia);
  const std::vector<TestMember> goodMembers = {{"a.xml", kPage}, {"media/b.bin", kMedia, TestMember::Kind::File, true}};
  std::string flipped = kPage;
  // Turns the g of Page into f. The archive is written from the altered bytes, so its CRC agrees
  // with them and the manifest's digest is what exposes the change.
  flipped[3] ^= 1;
  std::string upper = pageHash;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The good row lists media\b.bin while the archive holds media/b.bin, so either separator has to
  // match. Adding 1 to the size shows differently by storage: the deflated a.xml inflates to
  // another length, the stored media/b.bin cannot be read. In the last row both listed files are
  // bad, and the reason must name gone.xml, which is listed first.
  const VerifyCase cases[] = {
      {"good", {{"a.xml", pageHash}, {"media\\b.bin", mediaHash}}, goodMembers, S_OK, "", ""},
      {"empty file list", {}, {}, S_OK, "", ""},
      {"file without a name is skipped", {{"", pageHash}, {"a.xml", pageHash}}, goodMembers, S_OK, "", ""},
      {"archive names ignore case", {{"A.XML", pageHash}}, goodMembers, S_OK, "", ""},
      {"byte flipped and recompressed", {{"a.xml", pageHash}}, {{"a.xml", flipped}}, kPackageMissing, "a.xml", "digest"},
      {"edited size", {{"a.xml", pageHash}}, goodMembers, kPackageMissing, "a.xml", "inflates", true,
       std::pair{std::string("a.xml"), HeaderField::Size}},
      {"edited size of a stored member", {{"media/b.bin", mediaHash}}, goodMembers, kPackageMissing,
       "media/b.bin", "cannot be read", true, std::pair{std::string("media/b.bin"), HeaderField::Size}},
      {"edited CRC", {{"a.xml", pageHash}}, goodMembers, kPackageMissing, "a.xml", "CRC", true,
       std::pair{std::string("a.xml"), HeaderField::Crc}},
      {"parent part", {{"../x", DigestOf("x")}}, {{"../x", "x"}}, kPackageMissing, "../x", "\"..\""},
      {"absolute name", {{"/etc/x", DigestOf("x")}}, {{"/etc/x", "x"}}, kPackageMissing, "/etc/x", "absolute"},
      {"drive", {{"C:\\x", DigestOf("x")}}, {{"C:\\x", "x"}}, kPackageMissing, "C:\\x", "drive"},
      {"link entry", {{"l.xml", DigestOf("/etc/passwd")}}, {{"l.xml", "/etc/passwd", TestMember::Kind::Link}},
       kPackageMissing, "l.xml", "link"},
      {"upper-case digest", {{"a.xml", upper}}, goodMembers, kPackageMissing, "a.xml", "digest"},
      {"missing member", {{"a.xml", pageHash}, {"gone.xml", pageHash}}, goodMembers, kPackageMissing, "gone.xml", "not in the archive"},
      {"no digest", {{"a.xml", ""}}, goodMembers, kPackageMissing, "a.xml", "CryptographicHash"},
      {"no file list", {}, goodMembers, kPackageMissing, "PackageManifest.enc", "PackageFileList", false},
      {"first fault stops the check", {{"gone.xml", pageHash}, {"a.xml", upper}}, goodMembers, kPackageMissing,
       "gone.xml", "not in the archive"},
  };
  for (const VerifyCase& c : cases) {
    SCOPED_TRACE(c.title);
    const std::string folder = MakePackage(c);
    EXPECT_EQ(m_store->VerifyPackage(testing::Wide(folder).c_str()), c.expected);
    const std::string reason = com::TakeThreadErrorDescription();
    if (c.expected == S_OK) {
      EXPECT_EQ(reason, "");
    } else {
      // The quotes make the whole name count: a reason about "media/a.xml" would not pass for
      // a.xml.
      EXPECT_NE(reason.find("\"" + c.member + "\""), std::string::npos) << reason;
      EXPECT_NE(reason.find(c.what), std::string::npos) << reason;
    }
  }
  EXPECT_TRUE(TempEntries().empty());
}

TEST_F(VerifyPackage, MissingArchivesAndManifests) {
  std::filesystem::create_directories(PathOf("NOARCHIVE"));
  std::filesystem::create_directories(PathOf("NOMANIFEST"));
  testing::WriteArchive(PathOf("NOMANIFEST/NOMANIFEST.dpk"), {{"a.xml", kPage}});
  std::filesystem::create_directories(PathOf("BROKEN"));
  // The archive itself is readable, but its manifest breaks off inside the first tag.
  testing::WriteArchive(PathOf("BROKEN/BROKEN.dpk"), {{"PackageManifest.enc", "<Package"}});
  std::filesystem::create_directories(PathOf("NOTZIP"));
  testing::WriteBytes(PathOf("NOTZIP/NOTZIP.dpk"), "no archive");
  // NOSUCHFOLDER is not created above, so it stands for a path that does not exist. Some reason
  // text is required here, not a particular wording.
  for (const char* name : {"NOARCHIVE", "NOMANIFEST", "BROKEN", "NOTZIP", "NOSUCHFOLDER"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(m_store->VerifyPackage(testing::Wide(PathOf(name)).c_str()), kPackageMissing);
    EXPECT_NE(com::TakeThreadErrorDescription(), "");
  }
  // A null folder gives success, unlike a path that does not exist.
  EXPECT_EQ(m_store->VerifyPackage(nullptr), S_OK);
}

} // namespace
} // namespace store
