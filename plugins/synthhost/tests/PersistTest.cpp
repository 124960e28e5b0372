// The saved state: a compound file in the plug-in's stream with "SYNTHTABLE" and one state
// stream per instrument, read back into the same instruments on the same ports.
#include "platform/storage/MemoryStream.h"
#include "platform/storage/StorageApi.h"
#include "plugins/synthhost/CSynthList.h"
#include "plugins/synthhost/CSynthTable.h"
#include "plugins/synthhost/tests/HostRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace synthhost::test {
namespace {

// These tests save the instrument list of one host to bytes, load those bytes into another host
// and compare what comes back. SaveState and LoadState move the whole state through a memory
// stream, StreamOf opens the compound file to reach one stream, and Entries takes a snapshot of
// the list. SavedThree supplies a state of three instruments that several tests share. The
// remaining tests check the table stream byte by byte, let an outside reader list the streams, and
// feed in damaged tables that must leave the running list as it was.
std::vector<std::uint8_t> SaveState(CMyDoc& doc) {
  com::ComPtr<IStream> stream;
  EXPECT_EQ(storage::CreateMemoryStream(stream.Put()), S_OK);
  EXPECT_EQ(doc.Save(stream.Get(), TRUE), S_OK);
  std::vector<std::uint8_t> bytes;
  storage::ReadWholeStream(stream.Get(), bytes);
  return bytes;
}

// The result is handed back unchecked, because the broken-state test expects a failure where the
// others expect S_OK.
HRESULT LoadState(CMyDoc& doc, const std::vector<std::uint8_t>& bytes) {
  com::ComPtr<IStream> stream;
  EXPECT_EQ(storage::CreateMemoryStream(bytes, stream.Put()), S_OK);
  return doc.Load(stream.Get());
}

/// The bytes of stream `name` of the compound file `bytes`.
std::vector<std::uint8_t> StreamOf(const std::vector<std::uint8_t>& bytes, const wchar_t* name) {
  com::ComPtr<IStorage> storage;
  com::ComPtr<IStream> stream;
  std::vector<std::uint8_t> content;
  // Any failure to open leaves `content` empty, so a missing stream and an empty one look the same
  // to the caller.
  if (SUCCEEDED(storage::OpenStorageOnBytes(bytes, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, storage.Put())) &&
      SUCCEEDED(storage->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.Put())))
    storage::ReadWholeStream(stream.Get(), content);
  return content;
}

// Holds copies, not pointers into the list, so a snapshot can still be compared after its host is
// gone.
struct Loaded {
  std::string name;
  DWORD port;
  GUID guid;
  bool loaded;
};

// Snapshots follow list order, and the tests match entries by index because a name may occur
// twice.
std::vector<Loaded> Entries(CMyDoc& doc) {
  std::vector<Loaded> out;
  for (int i = 0; i < doc.List()->GetCount(); ++i) {
    const CSynthTable* e = doc.List()->At(i);
    out.push_back({e->Info().name, e->Info().portId, e->Info().portGuid, e->IsLoaded()});
  }
  return out;
}

/// Three instruments saved by one host whose VST folder is `folder` (default: its own).
std::vector<std::uint8_t> SavedThree(std::vector<Loaded>& entries, const std::string& folder = {}) {
  // Both arms create a HostRig, so since C++17 the chosen one is built directly in `rig` and no
  // move is needed.
  HostRig rig = folder.empty() ? HostRig() : HostRig(HostRig::InFolder{folder});
  // ASSERT_ macros return without a value, which a function with a result cannot do; EXPECT_
  // records the failure and goes on.
  EXPECT_EQ(rig.Connect(), S_OK);
  // synth4 comes first, so it is entry 0, the one the first test later removes. The repeated
  // synth2 shows that two entries of one module stay apart.
  for (const char* name : {"synth4", "synth2", "synth2"}) EXPECT_TRUE(rig.doc->CreateSynthByName(name, SYNTH_VSTI));
  entries = Entries(*rig.doc);
  return SaveState(*rig.doc);
}

TEST(SynthHostState, SaveLoadSaveGivesTheSameBytesPortsAndGuids) {
  // One folder for every host: the saved paths stay the same.
  registry::testing::TestHome instruments;
  const std::string folder = instruments.PathOf("vst");
  std::filesystem::create_directories(folder);
  CopyInstrument("synth2", folder);
  CopyInstrument("synth4", folder);
  std::vector<Loaded> saved;
  const std::vector<std::uint8_t> first = SavedThree(saved, folder);
  ASSERT_FALSE(first.empty());
  // The order matters: the second pass deletes the module file and nothing puts it back.
  for (const bool firstMissing : {false, true}) {
    SCOPED_TRACE(firstMissing ? "first instrument missing" : "all present");
    if (firstMissing) std::filesystem::remove(folder + "/synth4.so");
    HostRig rig(HostRig::InFolder{folder});
    ASSERT_EQ(rig.Connect(), S_OK);
    ASSERT_EQ(LoadState(*rig.doc, first), S_OK);
    const std::vector<Loaded> loaded = Entries(*rig.doc);
    ASSERT_EQ(loaded.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(loaded[i].name, saved[i].name);
      EXPECT_EQ(loaded[i].port, saved[i].port);
      EXPECT_EQ(loaded[i].guid, saved[i].guid);
      // With synth4.so removed the expected flags are false, true, true; name, port and GUID must
      // still be restored for the entry that could not load.
      EXPECT_EQ(loaded[i].loaded, !(firstMissing && i == 0));
    }
    EXPECT_TRUE(rig.player->ports.empty()) << "restored instruments ask the player for no port";
    const std::vector<std::uint8_t> again = SaveState(*rig.doc);
    EXPECT_EQ(StreamOf(again, L"SYNTHTABLE"), StreamOf(first, L"SYNTHTABLE"));
    // Also required when synth4 is missing: an instrument that cannot load must not lose its saved
    // state on the next save.
    EXPECT_EQ(again, first);
  }
}

TEST(SynthHostState, TheTableStreamHasItsArchiveForm) {
  HostRig rig;
  ASSERT_TRUE(rig.ConnectWith({"synth2", "synth4"}));
  const std::vector<std::uint8_t> state = SaveState(*rig.doc);
  // The GUIDs are read from the running list, since the test has no fixed values to expect for
  // them.
  const std::string guid2 = com::GuidToString(rig.doc->List()->At(0)->Info().portGuid);
  const std::string guid4 = com::GuidToString(rig.doc->List()->At(1)->Info().portGuid);
  std::vector<std::uint8_t> expected = {0x02, 0x00,                          // two entries
                                        0xFF, 0xFF, 0x01, 0x00, 0x0B, 0x00};  // new class, schema 1
  // Writes one length byte and the characters without a terminator. That form covers strings
  // shorter than 255 bytes, which the module path must stay within.
  const auto text = [&](const std::string& s) {
    expected.push_back(static_cast<std::uint8_t>(s.size()));
    expected.insert(expected.end(), s.begin(), s.end());
  };
  // Appends four bytes, lowest first: 2 becomes 02 00 00 00.
  const auto word = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) expected.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  const auto entry = [&](const std::string& name, std::uint32_t port, const std::string& guid) {
    word(SYNTH_VSTI);
    text(name);
    word(0);  // no editor was open
    text(rig.folder + "/" + name + ".so");
    word(port);
    text(guid);
    expected.insert(expected.end(), 44, 0);  // no placement
  };
  const std::string cls = "CSynthTable";
  // The class name follows its 16-bit length 0x000B, the 11 characters of "CSynthTable", and is
  // written only once, before the first entry.
  expected.insert(expected.end(), cls.begin(), cls.end());
  entry("synth2", 1, guid2);
  // The high bit marks a class reference and the rest is its number, so 0x8001 is stored as 01 80.
  // Classes and objects share one numbering: the class took 1 and the first entry 2.
  expected.push_back(0x01);  // the second entry refers to class 1
  expected.push_back(0x80);
  entry("synth4", 2, guid4);
  EXPECT_EQ(StreamOf(state, L"SYNTHTABLE"), expected);
}

TEST(SynthHostState, AnOutsideReaderListsTheStreams) {
  if (!std::filesystem::exists("/usr/bin/python3") ||
      std::system("/usr/bin/python3 -c 'import olefile' 2>/dev/null") != 0)
    GTEST_SKIP() << "python3-olefile is not installed";
  std::vector<Loaded> saved;
  const std::vector<std::uint8_t> state = SavedThree(saved);
  registry::testing::TestHome home;
  const std::string path = home.PathOf("state.cfb");
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before Python opens it.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(state.data()),
                                              static_cast<std::streamsize>(state.size()));
  // Sorting makes the printed line independent of the order in which the directory yields its
  // entries.
  const std::string command =
      "/usr/bin/python3 -c \"import olefile,sys; print(sorted('/'.join(e) for e in olefile.OleFileIO(sys.argv[1]).listdir()))\" '" +
      path + "'";
  // The deleter runs pclose on every way out, including a failed assertion, and is not called for
  // a null pipe.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  ASSERT_TRUE(pipe);
  char line[512] = {};
  // If Python fails, its traceback goes to stderr and fgets meets the end of the output, so the
  // failure shows here.
  ASSERT_NE(std::fgets(line, sizeof(line), pipe.get()), nullptr);
  EXPECT_STREQ(line, "['SYNTHSTREAM-0', 'SYNTHSTREAM-1', 'SYNTHSTREAM-2', 'SYNTHTABLE']\n");
}

TEST(SynthHostState, ABrokenStateAnswersEFailAndKeepsTheList) {
  std::vector<Loaded> saved;
  const std::vector<std::uint8_t> good = SavedThree(saved);
  HostRig rig;
  ASSERT_TRUE(rig.ConnectWith({"synth2"}));
  const std::vector<Loaded> before = Entries(*rig.doc);

  // A table whose count promises more entries than it holds, and one cut inside an entry.
  std::vector<std::uint8_t> table = StreamOf(good, L"SYNTHTABLE");
  // The first entry, then a reference to it as the second (two owners of one entry).
  const std::uint8_t laterClass[] = {0x01, 0x80};
  // The search starts at the first entry: 2 bytes of count, 6 of class header and 11 of class name
  // make 19.
  const auto second = std::search(table.begin() + 19, table.end(), std::begin(laterClass), std::end(laterClass));
  ASSERT_NE(second, table.end());
  std::vector<std::uint8_t> twice = {0x02, 0x00};
  // Copies everything from after the old count up to the second entry; the appended 02 00 then
  // names object 2, the first entry, again.
  twice.insert(twice.end(), table.begin() + 2, second);
  twice.insert(twice.end(), {0x02, 0x00});
  // The 30-byte cut ends right after the first name: 19 bytes of header, 4 of type, 1 of length
  // and 6 for "synth4". In the third table 0xFFFF announces a 32-bit count, here 0x7FFFFFFF.
  const std::vector<std::vector<std::uint8_t>> broken = {
      {0x05, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x0B, 0x00},
      std::vector<std::uint8_t>(table.begin(), table.begin() + 30),
      {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},  // a 32-bit count far past the stream
      twice,
  };
  for (const auto& bytes : broken) {
    com::ComPtr<IStream> memory;
    ASSERT_EQ(storage::CreateMemoryStream(memory.Put()), S_OK);
    com::ComPtr<IStorage> storage;
    ASSERT_EQ(storage::StgCreateDocfileOnStream(memory.Get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                                                storage.Put()),
              S_OK);
    com::ComPtr<IStream> stream;
    ASSERT_EQ(storage->CreateStream(L"SYNTHTABLE", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                                    stream.Put()),
              S_OK);
    ULONG written = 0;
    stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
    // The stream is released before the commit and the storage before the memory is read, so
    // nothing holds the file open when its bytes are taken.
    stream = nullptr;
    ASSERT_EQ(storage->Commit(0), S_OK);
    storage = nullptr;
    std::vector<std::uint8_t> file;
    ASSERT_EQ(storage::ReadWholeStream(memory.Get(), file), S_OK);
    // One document takes all the broken states in turn, so each refusal must also leave it fit for
    // the next load.
    EXPECT_EQ(LoadState(*rig.doc, file), E_FAIL);
    const std::vector<Loaded> after = Entries(*rig.doc);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[0].port, before[0].port);
  }
  EXPECT_NE(LoadState(*rig.doc, {1, 2, 3}), S_OK) << "not a compound file";
}

TEST(SynthHostState, TheToneGeneratorKeepsItsSettingsAsItsBankChunk) {
  const std::string vst = std::string(ZOLM_BIN_DIR) + "/vst";
  if (!std::filesystem::exists(vst + "/sonarchbinp1.tbl"))
    GTEST_SKIP() << "no voice data (Debian fluid-soundfont-gm missing at build time)";
  // Declared outside the block so that the bytes outlive the saving host, which is gone before the
  // second host loads them.
  std::vector<std::uint8_t> first;
  {
    HostRig rig(HostRig::InFolder{vst});
    ASSERT_TRUE(rig.ConnectWith({"sonarch"}));
    first = SaveState(*rig.doc);
  }
  const std::vector<std::uint8_t> chunk = StreamOf(first, L"SYNTHSTREAM-0");
  // A missing stream would give 0 bytes and fail here, so the comparison at the end cannot succeed
  // on two empty results.
  EXPECT_TRUE(chunk.size() == 33 || chunk.size() == 5) << chunk.size() << " bytes";
  HostRig rig(HostRig::InFolder{vst});
  ASSERT_EQ(rig.Connect(), S_OK);
  ASSERT_EQ(LoadState(*rig.doc, first), S_OK);
  ASSERT_EQ(rig.doc->List()->GetCount(), 1);
  EXPECT_TRUE(rig.doc->List()->At(0)->IsLoaded());
  EXPECT_EQ(StreamOf(SaveState(*rig.doc), L"SYNTHSTREAM-0"), chunk);
}

} // namespace
} // namespace synthhost::test
