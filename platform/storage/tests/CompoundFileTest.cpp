// Compound files on disk: written, read back equal, readable by the independent tools, a
// failed save leaving the old file, broken files refused.
#include "platform/com/WideText.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/PendingFile.h"
#include "platform/storage/StorageApi.h"
#include "platform/storage/tests/StorageTestTools.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>

using namespace storagetest;

namespace {

constexpr CLSID kRootClass = com::GuidLiteral("{11111111-2222-3333-4444-555566667777}");
constexpr CLSID kWaveClass = com::GuidLiteral("{A6AF6AA1-0396-11D6-92D4-00B0D0D2CEA4}");

/// Root (class kRootClass): "Song" 1 MB, "Wave-0" (class kWaveClass) with "Path" and storage
/// "Inner" holding "Data" (5000 bytes, past the mini-stream cutoff) and an empty "Empty", and
/// an empty storage "Tone Map".
void BuildTree(IStorage* root) {
  ASSERT_EQ(root->SetClass(kRootClass), S_OK);
  // 1,048,576 bytes fill 2048 sectors of 512 bytes, so the FAT runs over at least 16 sectors.
  AddStream(root, L"Song", Pattern(1 << 20, 1));
  com::ComPtr<IStorage> wave;
  ASSERT_EQ(root->CreateStorage(L"Wave-0", kCreate, 0, 0, wave.Put()), S_OK);
  ASSERT_EQ(wave->SetClass(kWaveClass), S_OK);
  // 40 bytes stay under the 4096-byte cutoff, which puts this stream in the mini stream.
  AddStream(wave.Get(), L"Path", Pattern(40, 2));
  com::ComPtr<IStorage> inner;
  ASSERT_EQ(wave->CreateStorage(L"Inner", kCreate, 0, 0, inner.Put()), S_OK);
  AddStream(inner.Get(), L"Data", Pattern(5000, 3));
  AddStream(inner.Get(), L"Empty", {});
  com::ComPtr<IStorage> toneMap;
  ASSERT_EQ(root->CreateStorage(L"Tone Map", kCreate, 0, 0, toneMap.Put()), S_OK);
}

// The handle is released on return, so tests open the finished file afresh. A failed ASSERT in
// here or in BuildTree ends only that function, not the calling test.
void WriteTreeFile(const std::wstring& path) {
  com::ComPtr<IStorage> root;
  ASSERT_EQ(StgCreateDocfile(path.c_str(), kCreate, 0, root.Put()), S_OK);
  BuildTree(root.Get());
  ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
}

} // namespace

TEST(CompoundFile, NestedTreeWithLargeStreamReadsBackEqual) {
  ScratchFolder dir;
  const std::wstring path = dir.File("song.cws");
  WriteTreeFile(path);

  com::ComPtr<IStorage> root;
  ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, kOpenRead, nullptr, 0, root.Put()), S_OK);
  const std::vector<std::string> tree = Describe(root.Get());
  // One line for each element below the root, which has no line of its own. Asserted because the
  // indexes 0 to 6 are used next.
  ASSERT_EQ(tree.size(), 7u);
  // Enumeration is in directory order: shorter names first.
  EXPECT_EQ(tree[0].substr(0, 13), "Song 1048576 ");
  EXPECT_EQ(tree[1], "Wave-0/ " + com::GuidToString(kWaveClass));
  // "Path" comes before "Inner" because it is shorter, though the letters alone would put it
  // after. Only the start of a stream's line is compared here; the comparison at the end of the
  // test covers the rest.
  EXPECT_EQ(tree[2].substr(0, 12), "Wave-0/Path ");
  EXPECT_EQ(tree[3], "Wave-0/Inner/ {00000000-0000-0000-0000-000000000000}");
  EXPECT_EQ(tree[4].substr(0, 18), "Wave-0/Inner/Data ");
  EXPECT_EQ(tree[5].substr(0, 21), "Wave-0/Inner/Empty 0 ");
  EXPECT_EQ(tree[6], "Tone Map/ {00000000-0000-0000-0000-000000000000}");
  STATSTG stat;
  // The root's class is not in the listing, so it is read separately; without a name there is
  // nothing to free.
  ASSERT_EQ(root->Stat(&stat, STATFLAG_NONAME), S_OK);
  EXPECT_EQ(stat.clsid, kRootClass);

  // The same tree freshly built (not read back) describes the same: names, sizes, contents.
  com::ComPtr<IStorage> memory;
  ASSERT_EQ(StgCreateDocfile(dir.File("second.cws").c_str(), kCreate, 0, memory.Put()), S_OK);
  BuildTree(memory.Get());
  // The second tree is never committed, so its description comes from the open storage and not
  // from a file read back.
  EXPECT_EQ(Describe(memory.Get()), tree);
}

TEST(CompoundFile, ASaveSweepsTheTemporaryFilesOfAKilledSave) {
  ScratchFolder dir;
  const std::filesystem::path target = dir.Path() / "song.cws";
  // Lists the folder anew on each call. The target itself is not counted, as its name lacks the
  // leading dot.
  const auto temporaries = [&] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
      if (entry.path().filename().string().starts_with(".song.cws.")) names.push_back(entry.path().filename());
    return names;
  };
  // What a killed save leaves, and a save still under way (its pending file holds its copy).
  storage::PendingFile running;
  // `running` has to stay in scope to the end of the test, since it stands for the save that is
  // still under way.
  ASSERT_EQ(running.Create(target), S_OK);
  // A plain file that nothing holds open, as a killed process would leave it.
  std::ofstream(dir.Path() / ".song.cws.Ab3dE9") << "half a song";
  ASSERT_EQ(temporaries().size(), 2u);
  WriteTreeFile(target.wstring());
  const std::vector<std::string> left = temporaries();
  ASSERT_EQ(left.size(), 1u);
  // Of the two temporaries only the abandoned one may go; the one left belongs to `running`.
  EXPECT_NE(left[0], ".song.cws.Ab3dE9");
  EXPECT_TRUE(std::filesystem::exists(target));
}

TEST(CompoundFile, IndependentReadersSeeTheSameTree) {
  ScratchFolder dir;
  const std::wstring path = dir.File("song.cws");
  WriteTreeFile(path);
  const std::string file = com::ToUtf8(path);

  int status = 0;
  // The shell prints a path when the tool exists and nothing otherwise, so a machine without it
  // skips the test and does not fail it.
  if (RunCommand("command -v gsf", status).empty()) {
    GTEST_SKIP() << "gsf (libgsf-bin) is not installed";
  }
  const std::string list = RunCommand("gsf list '" + file + "' 2>&1", status);
  EXPECT_EQ(status, 0) << list;
  for (const char* name : {"Song", "Wave-0", "Path", "Inner", "Data", "Empty", "Tone Map"}) {
    EXPECT_NE(list.find(name), std::string::npos) << name << " missing from:\n" << list;
  }
  EXPECT_NE(list.find("1048576"), std::string::npos) << list;
  const auto expected = Pattern(5000, 3);
  // Error output is not merged in here, unlike in the other calls, because the result is compared
  // byte for byte.
  const std::string data = RunCommand("gsf cat '" + file + "' Wave-0/Inner/Data", status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(data.size() == expected.size() &&
              std::memcmp(data.data(), expected.data(), expected.size()) == 0)
      << data.size() << " bytes from gsf cat";
  const std::string dump = RunCommand("gsf dump '" + file + "' Wave-0/Path 2>&1", status);
  EXPECT_EQ(status, 0) << dump;
  char firstBytes[16];
  const auto pathBytes = Pattern(40, 2);
  // Three bytes as hex with spaces take 8 characters and the closing zero, which fits the 16. The
  // match relies on the dump showing bytes in this same form.
  std::snprintf(firstBytes, sizeof firstBytes, "%02x %02x %02x", pathBytes[0], pathBytes[1], pathBytes[2]);
  EXPECT_NE(dump.find(firstBytes), std::string::npos) << dump;

  if (RunCommand("/usr/bin/python3 -c 'import olefile' 2>&1 && echo ok", status).find("ok") ==
      std::string::npos) {
    // The checks with gsf have already run by now; only the olefile part is left out.
    GTEST_SKIP() << "python3-olefile is not installed";
  }
  // Prints lines in the form Describe uses, with path, length and checksum for a stream, and path,
  // slash and class for a storage, so the two outputs can be matched line by line. The root gets a
  // line of its own because Describe has none for it.
  const std::string script =
      "import olefile,sys,zlib\n"
      "o=olefile.OleFileIO(sys.argv[1])\n"
      "print('root', o.root.clsid)\n"
      "for e in sorted(o.listdir(streams=True, storages=True)):\n"
      "  p='/'.join(e); t=o.get_type(p)\n"
      "  if t==olefile.STGTY_STREAM:\n"
      "    d=o.openstream(p).read(); print(p, len(d), zlib.crc32(d))\n"
      "  else: print(p+'/', o.getclsid(p))\n";
  // The temporary stream closes at the end of the statement, so the script is complete on disk
  // before Python starts.
  std::ofstream(dir.Path() / "check.py") << script;
  const std::string seen =
      RunCommand("/usr/bin/python3 '" + (dir.Path() / "check.py").string() + "' '" + file + "' 2>&1", status);
  EXPECT_EQ(status, 0) << seen;
  com::ComPtr<IStorage> root;
  ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, kOpenRead, nullptr, 0, root.Put()), S_OK);
  for (const std::string& line : Describe(root.Get())) {
    // olefile prints class identifiers without braces and "" for a null one.
    std::string expectedLine = line;
    // Only storage lines end in a brace; stream lines are compared as they are.
    if (line.back() == '}') {
      // In "Wave-0/ {A6AF..." the space is at 7 and the 36 characters of the identifier start at
      // 9. Keeping the first 8 characters leaves "Wave-0/ " with its space, which the script also
      // prints before an empty class.
      const std::size_t brace = line.find(" {");
      const std::string id = line.substr(brace + 2, 36);
      expectedLine = line.substr(0, brace + 1) +
                     (id == "00000000-0000-0000-0000-000000000000" ? "" : id);
    }
    // The line break makes the end of the line count: a storage expected without a class does not
    // match one that has a class, nor a checksum a longer one.
    EXPECT_NE(seen.find(expectedLine + "\n"), std::string::npos)
        << expectedLine << " missing from:\n" << seen;
  }
  EXPECT_NE(seen.find("root 11111111-2222-3333-4444-555566667777"), std::string::npos) << seen;
}

TEST(CompoundFile, CommitFailingHalfWayLeavesTheOldFile) {
  ScratchFolder dir;
  const std::wstring path = dir.File("song.cws");
  WriteTreeFile(path);
  const std::vector<std::uint8_t> before = ReadBytes(com::ToUtf8(path));
  {
    com::ComPtr<IStorage> root;
    // In transacted mode the two changes below stay in memory, so the commit is the first thing to
    // write them.
    ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, kOpenWrite | STGM_TRANSACTED, nullptr, 0,
                             root.Put()),
              S_OK);
    ASSERT_EQ(root->DestroyElement(L"Song"), S_OK);
    AddStream(root.Get(), L"Other", Pattern(300000, 9));
    // The limit lies inside the 300,000 bytes of "Other", so the save breaks off after part of the
    // new file has been written.
    storage::testing::FailWritesAfter(100000); // of about 310,000 bytes
    // The test fault gives STG_E_WRITEFAULT, not the STG_E_MEDIUMFULL of a disk that is really
    // full.
    EXPECT_EQ(root->Commit(STGC_DEFAULT), STG_E_WRITEFAULT);
    // Has to be switched off before the second commit, which would otherwise fail too.
    storage::testing::FailWritesAfter(-1);
    EXPECT_EQ(ReadBytes(com::ToUtf8(path)), before) << "the old file must be untouched";
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
      ++files;
      (void)entry;
    }
    // The one file is song.cws itself.
    EXPECT_EQ(files, 1u) << "the temporary file is removed";
    // Uses the same root without repeating the changes, so the failed commit must have kept them.
    EXPECT_EQ(root->Commit(STGC_DEFAULT), S_OK) << "a later commit succeeds";
  }
  com::ComPtr<IStorage> root;
  ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, kOpenRead, nullptr, 0, root.Put()), S_OK);
  com::ComPtr<IStream> s;
  // Reopened after the writer is gone: the missing "Song" and the present "Other" show that the
  // second commit wrote both changes.
  EXPECT_EQ(root->OpenStream(L"Song", nullptr, kOpenRead, 0, s.Put()), STG_E_FILENOTFOUND);
  EXPECT_EQ(root->OpenStream(L"Other", nullptr, kOpenRead, 0, s.Put()), S_OK);
}

TEST(CompoundFile, BrokenFilesAreRefused) {
  ScratchFolder dir;
  const std::wstring good = dir.File("good.cws");
  WriteTreeFile(good);
  const std::vector<std::uint8_t> bytes = ReadBytes(com::ToUtf8(good));
  // Stores the lowest byte first, as the format does; get32 is its inverse.
  auto put32 = [](std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  auto get32 = [](const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 |
           std::uint32_t{b[at + 3]} << 24;
  };
  // The header names the first FAT sector at 0x4C and the directory's first sector at 0x30; the
  // damage below is placed relative to these two.
  const std::uint32_t firstFat = get32(bytes, 0x4C);
  const std::uint32_t firstDir = get32(bytes, 0x30);
  struct Case {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    HRESULT expected;
  };
  // Sector n starts at byte 512 * (n + 1), and the root is the first entry of the directory's
  // first sector, with its type at 0x42, siblings at 0x44 and 0x48 and first child at 0x4C. The
  // looping chain is made by letting the directory's first sector name itself as the next one;
  // that offset is right as long as the FAT sectors follow one another in the file. The sibling
  // cases name entries that do exist, so only the rule that the root has no siblings refuses them.
  const Case cases[] = {
      {"text, not a compound file", [](auto& b) { b.assign({'h', 'e', 'l', 'l', 'o'}); },
       STG_E_INVALIDHEADER},
      {"signature only", [](auto& b) { b.resize(8); }, STG_E_INVALIDHEADER},
      {"sector size 1024", [](auto& b) { b[0x1E] = 10; }, STG_E_INVALIDHEADER},
      {"FAT sector beyond the file", [&](auto& b) { put32(b, 0x4C, 0x00FFFFFF); },
       STG_E_DOCFILECORRUPT},
      {"directory chain loops",
       [&](auto& b) { put32(b, 512 * (firstFat + 1) + 4 * firstDir, firstDir); },
       STG_E_DOCFILECORRUPT},
      {"directory starts beyond the file", [&](auto& b) { put32(b, 0x30, 0x7FFFFFF0); },
       STG_E_DOCFILECORRUPT},
      {"file cut to half", [](auto& b) { b.resize(b.size() / 2); }, STG_E_DOCFILECORRUPT},
      {"first entry is not the root",
       [&](auto& b) { b[512 * (firstDir + 1) + 0x42] = 2; }, STG_E_DOCFILECORRUPT},
      {"first child links to entry 5000",
       [&](auto& b) { put32(b, 512 * (firstDir + 1) + 0x4C, 5000); }, STG_E_DOCFILECORRUPT},
      {"the root has a right sibling (an entry of no storage)",
       [&](auto& b) { put32(b, 512 * (firstDir + 1) + 0x48, 1); }, STG_E_DOCFILECORRUPT},
      {"the root has a left sibling",
       [&](auto& b) { put32(b, 512 * (firstDir + 1) + 0x44, 2); }, STG_E_DOCFILECORRUPT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case keeps the damage from adding up.
    std::vector<std::uint8_t> broken = bytes;
    c.damage(broken);
    const std::filesystem::path file = dir.Path() / "broken.cws";
    // Truncation matters because the cases share one file name and a shorter one would keep the
    // tail of the last. The temporary closes the file before it is opened for reading.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(broken.data()), static_cast<std::streamsize>(broken.size()));
    com::ComPtr<IStorage> root;
    EXPECT_EQ(StgOpenStorage(com::FromUtf8(file.string()).c_str(), nullptr, kOpenRead, nullptr, 0,
                             root.Put()),
              c.expected)
        << storage::LastStorageError();
    EXPECT_EQ(root.Get(), nullptr);
    EXPECT_FALSE(storage::LastStorageError().empty());
    // The same bytes go in from memory as well, and both ways must give the same result code.
    EXPECT_EQ(storage::OpenStorageOnBytes(broken, kOpenRead, root.Put()), c.expected);
  }
}
