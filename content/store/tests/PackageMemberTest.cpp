// Members of an installed package served as streams: the manifest, whole-read members and
// members inflated as they are read, and the first member of a zipped document.
#include "content/store/StoreCodes.h"
#include "content/store/tests/StoreFixture.h"
#include "content/store/tests/TestPackage.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/WideText.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <thread>
#include <random>

namespace store {
namespace {

using testing::ManifestText;
using testing::ReadToEnd;
using testing::TestMember;
using testing::Wide;

// Draws from the seven letters 'a' to 'g', so deflate has repetition to work on: a random 13 gives
// 13 % 7 = 6, which is 'g'. The same size and seed give the same bytes again.
std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random() % 7 + 'a');  // compressible
  return bytes;
}

// Gives the tests one package whose manifest and archive disagree on purpose. missing.xml is
// listed but not stored, while unlisted.xml and GroupIndex.edx are stored but not listed, so a
// test can tell which of the two sources decided an answer.
class PackageMembers : public testing::StoreFixture {
 protected:
  PackageMembers() {
    m_manifest = ManifestText(
        {{"page1.xml", "0"}, {"media\\intro.bin", "0"}, {"missing.xml", "0"}, {"pages/index.html", "0"}}, {"catalog.xml"});
    // m_intro can be used here because its member initializer runs before the constructor body.
    // The manifest has to be built first, since its text becomes a member of the archive.
    m_package = MakePackage("PKG1", {{"PackageManifest.enc", m_manifest},
                                     {"page1.xml", "<Page>one</Page>"},
                                     {"media/intro.bin", m_intro, TestMember::Kind::File, true},
                                     {"catalog.xml", "<Catalog/>"},
                                     {"pages/index.html", "<html/>"},
                                     {"GroupIndex.edx", "group index"},
                                     {"unlisted.xml", "not listed"}});
  }

  /// A package folder `name` holding `name`.dpk with `members`; returns the folder.
  std::string MakePackage(const std::string& name, const std::vector<TestMember>& members) {
    const std::string folder = PathOf(name);
    std::filesystem::create_directories(folder);
    testing::WriteArchive(folder + "/" + name + ".dpk", members);
    return folder;
  }

  // Passes the wide folder and member names on and hands back the store's result unchecked, so
  // tests can compare failures too. The folder argument may also be the path of the .dpk file
  // itself.
  HRESULT Open(const std::string& folder, const std::wstring& member, com::ComPtr<IStream>& stream) {
    return m_store->OpenPackageMember(Wide(folder).c_str(), member.c_str(), stream.Put());
  }

  // Far longer than the buffers the tests read with: ReadToEnd takes at most 1000 bytes a time and
  // so needs at least 300 reads, which exercises a stream that carries its state from one read to
  // the next.
  std::string m_intro = RandomBytes(300000, 3);
  std::string m_manifest;
  std::string m_package;
};

TEST_F(PackageMembers, EachGroupOfMembersIsServed) {
  const struct {
    const wchar_t* member;
    HRESULT expected;
    std::string bytes;
  } cases[] = {
      {L"PackageManifest.enc", S_OK, m_manifest},
      {L"page1.xml", S_OK, "<Page>one</Page>"},
      {L"media\\intro.bin", S_OK, m_intro},       // listed with "\", stored with "/"
      {L"media/intro.bin", S_OK, m_intro},        // "\" and "/" are one separator
      {L"pages\\index.html", S_OK, "<html/>"},    // listed with "/", asked for as a page does
      {L"catalog.xml", S_OK, "<Catalog/>"},       // an initial catalogue: read whole
      {L"GroupIndex.edx", S_OK, "group index"},   // an index member: read whole
      {L"PAGE1.XML", kPackageMissing, ""},         // the manifest's names compare exactly
      {L"groupindex.edx", kPackageMissing, ""},
      {L"unlisted.xml", kPackageMissing, ""},      // in the archive, not in the manifest
      {L"SearchIndex.edx", kPackageMissing, ""},   // an index member the archive lacks
      {L"missing.xml", E_FAIL, ""},                // listed, not in the archive
      {L"", kPackageMissing, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(com::ToUtf8(c.member));
    // A fresh pointer for each row, so that a refused member can be seen to leave it empty and no
    // stream of an earlier row is mistaken for a result.
    com::ComPtr<IStream> stream;
    EXPECT_EQ(Open(m_package, c.member, stream), c.expected);
    if (c.expected == S_OK) {
      ASSERT_TRUE(stream);
      EXPECT_EQ(ReadToEnd(stream.Get()), c.bytes);
    } else {
      EXPECT_FALSE(stream);
    }
  }
  // The streams of all rows are released by now, and serving them must have left nothing in the
  // temporary folder.
  EXPECT_TRUE(TempEntries().empty());
}

TEST_F(PackageMembers, AStreamedMemberReadsToTheEndAndAgainAfterASeekToZero) {
  com::ComPtr<IStream> stream;
  // Opens by the path of the archive instead of its folder; both forms lead to the same members.
  ASSERT_EQ(Open(m_package + "/PKG1.dpk", L"media\\intro.bin", stream), S_OK);
  STATSTG stat{};
  ASSERT_EQ(stream->Stat(&stat, STATFLAG_DEFAULT), S_OK);
  EXPECT_EQ(stat.type, static_cast<DWORD>(STGTY_STREAM));
  EXPECT_EQ(stat.cbSize, m_intro.size());
  ASSERT_NE(stat.pwcsName, nullptr);
  EXPECT_EQ(std::wstring(stat.pwcsName), L"zipfile");
  // Stat allocates the name with the COM task allocator and the caller owns it, so it is freed
  // here.
  CoTaskMemFree(stat.pwcsName);
  // The structure still holds the pointer just freed. Finding null afterwards shows that Stat
  // clears the field when no name is wanted, so a caller cannot free the old name twice.
  ASSERT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
  EXPECT_EQ(stat.pwcsName, nullptr);

  EXPECT_EQ(ReadToEnd(stream.Get()), m_intro);
  char byte;
  // The count starts at 7, and the position below at 99, so that the zeros expected later can only
  // come from the stream writing them.
  ULONG got = 7;
  // At the end a read brings no bytes and returns S_FALSE, which sets a normal end apart from the
  // E_FAIL of a damaged member.
  EXPECT_EQ(stream->Read(&byte, 1, &got), S_FALSE);
  EXPECT_EQ(got, 0u);
  ULONGLONG position = 99;
  ASSERT_EQ(stream->Seek(0, STREAM_SEEK_SET, &position), S_OK);
  EXPECT_EQ(position, 0u);
  EXPECT_EQ(ReadToEnd(stream.Get()), m_intro);
  // Going back to the start is the one move these streams support. Any other offset or origin
  // tried here, and writing, is refused with E_NOTIMPL.
  EXPECT_EQ(stream->Seek(5, STREAM_SEEK_SET, nullptr), E_NOTIMPL);
  EXPECT_EQ(stream->Seek(0, STREAM_SEEK_END, nullptr), E_NOTIMPL);
  EXPECT_EQ(stream->Write("x", 1, nullptr), E_NOTIMPL);

  // The stream keeps its own archive: it reads on after the store object is gone.
  ASSERT_EQ(stream->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
  m_store = nullptr;
  EXPECT_EQ(ReadToEnd(stream.Get()), m_intro);
}

// Raises the recorded CRC or size by one while the data stays intact. Opening still succeeds,
// because the mismatch shows only once the bytes have been read, so the error has to come out of
// Read.
TEST_F(PackageMembers, AStreamedMemberThatDisagreesWithItsHeaderFailsInsteadOfEnding) {
  const struct {
    const char* member;
    testing::HeaderField field;
  } cases[] = {{"page1.xml", testing::HeaderField::Crc},
               {"media/intro.bin", testing::HeaderField::Crc},
               {"page1.xml", testing::HeaderField::Size},
               {"media/intro.bin", testing::HeaderField::Size}};
  int count = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.member) + (c.field == testing::HeaderField::Crc ? " CRC" : " size"));
    // Every case gets its own folder, BAD0 to BAD3, so none works on an archive that an earlier
    // case edited.
    const std::string name = "BAD" + std::to_string(count++);
    const std::string folder = MakePackage(name, {{"PackageManifest.enc", m_manifest},
                                                  {"page1.xml", "<Page>one</Page>"},
                                                  {"media/intro.bin", m_intro, TestMember::Kind::File, true}});
    // The edit needs the name as the archive stores it, with "/". The separators are turned to "\"
    // only afterwards, for the request to the store.
    testing::EditHeaderField(folder + "/" + name + ".dpk", c.member, c.field);
    std::wstring member = Wide(c.member);
    std::replace(member.begin(), member.end(), L'/', L'\\');
    com::ComPtr<IStream> stream;
    ASSERT_EQ(Open(folder, member, stream), S_OK);
    // Read on until the stream stops: it must fail, never end as if the bytes were good.
    std::vector<char> piece(4096);
    HRESULT hr = S_OK;
    // At full pieces of 4096 bytes the 300000-byte member takes 74 reads. The limit of 1000 leaves
    // ample room for short reads and still ends the test if the stream never stops.
    for (int reads = 0; hr == S_OK && reads < 1000; ++reads) {
      ULONG got = 0;
      hr = stream->Read(piece.data(), static_cast<ULONG>(piece.size()), &got);
    }
    EXPECT_EQ(hr, E_FAIL);
    ULONG got = 5;
    // A second read must not turn the failure into a plain end, or a caller that tries again would
    // take the damaged bytes for a complete member. The count must be zeroed on failure as well.
    EXPECT_EQ(stream->Read(piece.data(), 1, &got), E_FAIL) << "the failure stays";
    EXPECT_EQ(got, 0u);
  }
}

// Two threads share one stream with no lock of their own, so each Read has to take its bytes and
// advance the position as one step. Which thread gets which piece is left open; only the pieces
// taken together are checked.
TEST_F(PackageMembers, ThreadsReadingOneStreamNeverTearAPiece) {
  // Each 4-byte word holds its own offset, so every piece read tells where it came from.
  std::string counted(256 * 1024, '\0');
  // Stores the offsets in the machine's own byte order, and the reader copies them back the same
  // way: the word at offset 2048 holds the number 2048.
  for (std::uint32_t at = 0; at < counted.size(); at += 4) std::memcpy(&counted[at], &at, 4);
  const std::string folder = MakePackage(
      "COUNTED", {{"PackageManifest.enc", ManifestText({{"counted.bin", "0"}})}, {"counted.bin", counted}});
  com::ComPtr<IStream> stream;
  ASSERT_EQ(Open(folder, L"counted.bin", stream), S_OK);
  std::vector<std::pair<std::uint32_t, std::size_t>> pieces[2];
  // Both threads may set this flag, hence the atomic. The piece lists need no lock, as each thread
  // appends to its own and they are merged only after both joins.
  std::atomic<bool> torn{false};
  auto reader = [&](int which) {
    std::vector<char> buffer(1024);
    for (;;) {
      ULONG got = 0;
      if (stream->Read(buffer.data(), static_cast<ULONG>(buffer.size()), &got) != S_OK) break;
      std::uint32_t start = 0;
      std::memcpy(&start, buffer.data(), 4);
      // The first word says where the piece began. A piece that starts with 2048 and has 1024
      // bytes must equal bytes 2048 to 3071 of the source; a length that is no multiple of 4 would
      // leave the next piece starting inside a word.
      if (got % 4 != 0 || counted.compare(start, got, buffer.data(), got) != 0) torn = true;
      pieces[which].emplace_back(start, got);
    }
  };
  std::thread first(reader, 0), second(reader, 1);
  first.join();
  second.join();
  EXPECT_FALSE(torn);
  std::vector<std::pair<std::uint32_t, std::size_t>> all = pieces[0];
  all.insert(all.end(), pieces[1].begin(), pieces[1].end());
  // Sorted by start, the pieces must join without gap or overlap: (0, 1024) and (1024, 1024) move
  // the expected start to 2048. A piece delivered twice repeats a start, and a lost one leaves a
  // hole.
  std::sort(all.begin(), all.end());
  std::size_t next = 0;
  for (const auto& [start, length] : all) {
    EXPECT_EQ(start, next);
    next = start + length;
  }
  // Catches a missing tail, which the joins between pieces cannot show: the last piece must end at
  // 262144.
  EXPECT_EQ(next, counted.size());
}

// The manifest does not list itself, so it has to be served without being looked up in its own
// file list.
TEST_F(PackageMembers, TheManifestIsServedAlsoWhenItListsNoFiles) {
  const std::string manifest = ManifestText({});
  const std::string folder = MakePackage("EMPTY", {{"PackageManifest.enc", manifest}});
  com::ComPtr<IStream> stream;
  ASSERT_EQ(Open(folder, L"PackageManifest.enc", stream), S_OK);
  EXPECT_EQ(ReadToEnd(stream.Get()), manifest);
}

// Separates two outcomes. Where no archive or no manifest can be found, the member counts as
// missing; where a manifest exists but cannot be parsed, a lookup that depends on it fails with
// E_FAIL. The broken manifest itself is still served, since handing out its bytes needs no
// parsing.
TEST_F(PackageMembers, PackagesWithoutArchiveOrManifestAndBrokenManifests) {
  std::filesystem::create_directories(PathOf("NOARCHIVE"));
  const std::string noManifest = MakePackage("NOMANIFEST", {{"page1.xml", "x"}});
  const std::string broken = MakePackage("BROKEN", {{"PackageManifest.enc", "<PackageManifest"}, {"a.xml", "a"}});
  testing::WriteBytes(PathOf("NOTZIP.dpk"), "this is no archive");
  const struct {
    std::string folder;
    const wchar_t* member;
    HRESULT expected;
  } cases[] = {
      {PathOf("NOARCHIVE"), L"page1.xml", kPackageMissing},
      {PathOf("NOSUCHFOLDER"), L"page1.xml", kPackageMissing},
      {PathOf("NOTZIP.dpk"), L"page1.xml", kPackageMissing},
      {noManifest, L"page1.xml", kPackageMissing},
      {broken, L"a.xml", E_FAIL},
      {broken, L"PackageManifest.enc", S_OK},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    com::ComPtr<IStream> stream;
    EXPECT_EQ(Open(c.folder, c.member, stream), c.expected);
  }
  com::ComPtr<IStream> stream;
  // Either name being null gives E_POINTER, with the other argument valid each time.
  EXPECT_EQ(m_store->OpenPackageMember(nullptr, L"a", stream.Put()), E_POINTER);
  EXPECT_EQ(m_store->OpenPackageMember(L"a", nullptr, stream.Put()), E_POINTER);
}

// Both packages have a page1.xml with different contents, and one store object serves them in
// turn. Anything it remembered of the previous package and used for the next would bring the wrong
// page, and repeated rounds also cover the return to a package seen before.
TEST_F(PackageMembers, AlternatingPackagesServeEachOnesMembers) {
  const std::string other = MakePackage(
      "PKG2", {{"PackageManifest.enc", ManifestText({{"page1.xml", "0"}}, {"start.xml"})},
               {"page1.xml", "<Page>two</Page>"},
               {"start.xml", "<Start/>"}});
  for (int round = 0; round < 3; ++round) {
    com::ComPtr<IStream> stream;
    ASSERT_EQ(Open(m_package, L"page1.xml", stream), S_OK);
    EXPECT_EQ(ReadToEnd(stream.Get()), "<Page>one</Page>");
    ASSERT_EQ(Open(other, L"page1.xml", stream), S_OK);
    EXPECT_EQ(ReadToEnd(stream.Get()), "<Page>two</Page>");
    // Each package's own initial catalogues are the whole-read ones.
    ASSERT_EQ(Open(other, L"start.xml", stream), S_OK);
    // PKG1 neither lists nor stores start.xml, so an S_OK here would mean that the catalogue list
    // of PKG2 was still in force.
    EXPECT_EQ(Open(m_package, L"start.xml", stream), kPackageMissing);
  }
}

// Only the first entry counts. folder.zip holds a usable doc.xml after its folder entry and is
// refused all the same, and a symbolic link is refused instead of being followed or having its
// target text returned.
TEST_F(PackageMembers, ReadZippedDocumentReadsTheFirstMember) {
  const std::string link = PathOf("link.zip"), folder = PathOf("folder.zip");
  const std::string good = PathOf("good.zip"), nested = PathOf("nested.zip");
  testing::WriteArchive(good, {{"doc.xml", "<Doc/>"}, {"other.xml", "<Other/>"}});
  testing::WriteArchive(nested, {{"sub/doc.xml", "<Nested/>"}});
  testing::WriteArchive(folder, {{"sub/", "", TestMember::Kind::Folder}, {"sub/doc.xml", "<Doc/>"}});
  testing::WriteArchive(link, {{"doc.xml", "/etc/passwd", TestMember::Kind::Link}});
  testing::WriteArchive(PathOf("empty-member.zip"), {{"doc.xml", ""}});
  testing::WriteBytes(PathOf("plain.txt"), "no archive");
  // Kept to show at the end of the test that reading a document leaves its archive unchanged byte
  // for byte.
  const std::string goodBytes = testing::ReadBytes(good);
  const struct {
    std::string path;
    HRESULT expected;
    std::string bytes;
  } cases[] = {
      {good, S_OK, "<Doc/>"},
      {nested, S_OK, "<Nested/>"},
      {folder, kPackageMissing, ""},
      {link, kPackageMissing, ""},
      {PathOf("empty-member.zip"), E_UNEXPECTED, ""},
      {PathOf("plain.txt"), kPackageMissing, ""},
      {PathOf("missing.zip"), kPackageMissing, ""},
      {"", kPackageMissing, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    com::ComPtr<IStream> stream;
    EXPECT_EQ(m_store->ReadZippedDocument(Wide(c.path).c_str(), stream.Put()), c.expected);
    if (c.expected == S_OK) {
      ASSERT_TRUE(stream);
      EXPECT_EQ(ReadToEnd(stream.Get()), c.bytes);
    } else {
      EXPECT_FALSE(stream);
    }
  }
  com::ComPtr<IStream> stream;
  // A null path gives E_UNEXPECTED here, unlike the E_POINTER of OpenPackageMember; callers can
  // tell the two methods apart by it.
  EXPECT_EQ(m_store->ReadZippedDocument(nullptr, stream.Put()), E_UNEXPECTED);
  EXPECT_EQ(testing::ReadBytes(good), goodBytes);
  EXPECT_TRUE(TempEntries().empty());
}

} // namespace
} // namespace store
