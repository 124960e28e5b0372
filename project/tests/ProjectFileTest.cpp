// Project files written and read back through the opening road: the storage tree as an outside
// reader sees it, copies of the audio in the temporary folder, failed saves and crafted files.
#include "project/ProjectFile.h"

#include "platform/archive/CArchive.h"
#include "platform/archive/MemoryBytes.h"
#include "platform/com/WideText.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/StorageApi.h"
#include "platform/sys/tests/TestFolder.h"
#include "project/ProjectRoot.h"
#include "project/StorageIo.h"
#include "song/CVelmoDoc.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace project;
using song::Position;

// Answers each message box with OK at once and keeps the string ids, so a save that reports a
// failure needs no user and a test can compare exactly what was shown.
class RecordingServices : public song::ISongServices {
 public:
  int ShowMessage(std::uint32_t stringId, std::uint32_t) override {
    messages.push_back(stringId);
    return song::kIdOk;
  }
  bool PostNotify(std::uint32_t message, std::uintptr_t, std::intptr_t) override {
    notifications.push_back(message);
    return true;
  }
  std::vector<std::uint32_t> messages;
  std::vector<std::uint32_t> notifications;
};

// Counts song broadcasts only. A document holds the observer by address, so it has to be removed
// before it goes out of scope.
class CountingObserver : public song::ISongObserver {
 public:
  void OnSongMessage(const tagMPMSG&) override { ++messages; }
  int messages = 0;
};

// Every call a progress gets, as text.
class ProgressLog : public IStatusProgress {
 public:
  // A range is written as one entry, for example "begin 3046 0..40000", so a test can compare the
  // whole course of a copy as a list of strings.
  void Begin(std::uint32_t textId, std::uint64_t low, std::uint64_t high) override {
    calls.push_back("begin " + std::to_string(textId) + " " + std::to_string(low) + ".." +
                    std::to_string(high));
  }
  void SetPosition(std::uint64_t position) override { calls.push_back(std::to_string(position)); }
  void End() override { calls.push_back("end"); }
  std::vector<std::string> calls;
};

// A failed read marks the test as failed but does not stop it: the caller gets whatever bytes
// arrived. Two streams that both fail to read may therefore compare equal, yet the test still
// fails here.
std::vector<std::uint8_t> StreamBytes(IStorage* storage, const wchar_t* name) {
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(ReadWholeStream(OpenChildStream(storage, name).Get(), bytes)) << com::ToUtf8(name);
  return bytes;
}

// Keeps the placement that was set last and hands it out at the next get, so what a save takes
// from the frame can be compared with what a load puts into the document.
class FakeFrame : public IFramePlacement {
 public:
  bool GetFramePlacement(song::CVelmoDoc&, song::FramePlacementBytes& out) override {
    out = placement;
    return true;
  }
  bool SetFramePlacement(song::CVelmoDoc&, const song::FramePlacementBytes& in) override {
    placement = in;
    return true;
  }
  song::FramePlacementBytes placement{44, 0, 0, 0, 2};
};

// A file that cannot be opened gives an empty string, just as an empty file does. A comparison
// with "" therefore also holds when there is no such file.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes it, so
// the file is complete on return. A file already at the path is truncated.
void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Returns what the command printed. A nonzero exit status puts "failed: " in front, and a pipe
// that cannot be opened gives an empty string; callers take both to mean that the tool is not
// there.
std::string RunOutside(const std::string& command) {
  std::string out;
  if (std::FILE* p = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    // Appends exactly the count that was read, so zero bytes in the output are kept and a short
    // last piece adds nothing stale from the buffer.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    if (::pclose(p) != 0) out = "failed: " + out;
  }
  return out;
}

/// Adds a block to track 1 with one wave event per path.
void AddWaves(song::CVelmoDoc& doc, const std::vector<std::wstring>& paths) {
  // An ASSERT in this helper only leaves the helper. The calling test goes on, already marked as
  // failed.
  ASSERT_TRUE(doc.BeginUndo("Setup"));
  const Position track = doc.FindTrackPosition(1);
  song::SongBlockInfo info;
  // The events below lie at 10, 20, 30 and so on, well inside a block that ends at 3840. An empty
  // path list leaves just the block.
  info.end = 3840;
  const Position block = doc.InsertBlock(track, info, true, 0);
  std::int32_t time = 0;
  for (const std::wstring& path : paths) {
    // The record wants a pointer to writable characters, which a const path cannot give. The copy,
    // the record and the event data all end with this round of the loop, so their pointers are
    // good only during InsertEvent.
    std::wstring copy = path;
    song::SongWaveRecord wave{copy.data(), 0, 100};
    song::SongEventData data;
    data.type = MPWAVE;
    data.time = time += 10;
    data.longData = reinterpret_cast<std::uint8_t*>(&wave);
    data.longSize = sizeof wave;
    ASSERT_NE(doc.InsertEvent(track, block, data, true, 0), nullptr);
  }
  doc.EndUndo(true);
}

// The paths are the keys of a map, so the result is sorted and holds a file once however many
// events use it. The tests count files with it, not events.
std::vector<std::wstring> WavePaths(song::CVelmoDoc& doc) {
  std::map<std::wstring, std::wstring> paths;
  doc.CollectWaveFilePaths(paths, false);
  std::vector<std::wstring> out;
  for (const auto& [p, unused] : paths) out.push_back(p);
  return out;
}

// The members are initialised in the order they are declared, and later ones use earlier ones: dir
// needs folder, ctx takes the address of frame, and projectPath is built from dir. Moving one up
// would read a member that is not yet built.
struct ProjectFile : ::testing::Test {
  sys::test::TestFolder folder;
  fs::path dir{folder.Path()};
  RecordingServices services;
  FakeFrame frame;
  SongStorageContext ctx{nullptr, nullptr, &frame};
  std::wstring projectPath = (dir / "song.cws").wstring();
};

// Follows one song with three wave events through a save with audio, a look from outside, a load
// onto copies and a second save without audio. Each stage uses the result of the one before, hence
// the ASSERTs between them.
TEST_F(ProjectFile, WaveProjectHoldsEveryFileAndLoadsOntoCopies) {
  std::vector<std::wstring> recorded;
  std::map<std::wstring, std::string> content;
  for (int i = 0; i < 3; ++i) {
    const fs::path wav = dir / ("take" + std::to_string(i) + ".wav");
    std::string bytes(20000 + i * 7000, '\0');
    // Each file gets its own size and its own pattern: the first runs 0, 3, 6, the second 0, 4, 8.
    // Copies that were swapped or cut short would show in the comparison after loading.
    for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = char(k * (i + 3));
    WriteFile(wav, bytes);
    recorded.push_back(wav.wstring());
    content[wav.wstring()] = bytes;
  }
  {
    // The source document lives only in this scope, so what the loaded song shows later can come
    // only from the file.
    song::CVelmoDoc doc(&services);
    AddWaves(doc, recorded);
    doc.SetMasterTranspose(-3);
    doc.SetLoop(1, 0, 7680);
    ASSERT_TRUE(SaveProject(doc, projectPath, kProjectWithWaveType, ctx));
  }
  // Prints the bytes of "Root" as a list of numbers, then each stream as path=size. The project
  // path goes in as an argument in single quotes, so blanks in the folder name do no harm, and
  // error output is dropped.
  const std::string listing = RunOutside(
      "/usr/bin/python3 -c \"import olefile,sys; o=olefile.OleFileIO(sys.argv[1]); "
      "print(list(o.openstream('Root').read())); "
      "print(' '.join(sorted('/'.join(e)+'='+str(o.get_size('/'.join(e))) for e in o.listdir())))\" '" +
      com::ToUtf8(projectPath) + "' 2>/dev/null");
  // Without the module Python ends with a nonzero status, which arrives as "failed". The outside
  // check is then skipped with a note, and the rest of the test still runs.
  if (listing.rfind("failed", 0) == 0 || listing.empty()) {
    GTEST_LOG_(INFO) << "python3-olefile missing: the project is not checked outside";
  } else {
    // These are three little-endian 32-bit numbers: 0, then 1 for the one song, then 3 for the
    // three audio files.
    EXPECT_NE(listing.find("[0, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0]"), std::string::npos) << listing;
    // A name that ends in "=" only has to be present, while one with a number also fixes the size.
    // The data sizes are those written above, 20000 + i * 7000.
    for (const char* name : {"0/Port=", "0/Song=", "0/Seq=64", "Wave-0/Data=20000",
                             "Wave-1/Data=27000", "Wave-2/Data=34000", "Wave-2/Path="})
      EXPECT_NE(listing.find(name), std::string::npos) << name << " in " << listing;
  }
  const std::string gsf = RunOutside("gsf list '" + com::ToUtf8(projectPath) + "' 2>/dev/null");
  if (gsf.empty() || gsf.rfind("failed", 0) == 0)
    GTEST_LOG_(INFO) << "gsf (libgsf-bin) missing: the project is not listed outside";
  else
    EXPECT_NE(gsf.find("Wave-2"), std::string::npos) << gsf;

  // The opening road: the audio first, then storage "0".
  ProjectAudio audio(dir / "temp");
  song::CVelmoDoc loaded(&services);
  ASSERT_EQ(LoadProjectFile(loaded, projectPath, audio, ctx), S_OK);
  EXPECT_EQ(loaded.FileState().fileType, kProjectWithWaveType);
  EXPECT_EQ(loaded.MasterTranspose(), -3) << "restored straight into the member";
  EXPECT_EQ(loaded.Player().loop.on, 1);
  EXPECT_EQ(loaded.Player().loop.end, 7680);
  // The bytes went from the frame into the file during the save, and from there into the document.
  EXPECT_EQ(loaded.FileState().placement, frame.placement);
  const std::vector<std::wstring> now = WavePaths(loaded);
  ASSERT_EQ(now.size(), 3u);
  const WavePathMap* map = audio.GetWavePathMap();
  ASSERT_NE(map, nullptr);
  for (const std::wstring& copy : now) {
    EXPECT_EQ(fs::path(copy).parent_path(), dir / "temp");
    ASSERT_EQ(map->count(copy), 1u) << "the map leads from the copy to the recorded path";
    // Two steps lead back to the original: the map turns the copy's path into the recorded one,
    // which is the key of content. The ASSERT before it matters, since at() throws for a path the
    // map does not have.
    EXPECT_EQ(ReadFile(copy), content.at(map->at(copy)));
  }

  // Saved again as a project without wave: no wave storage, the same song streams.
  const std::wstring second = (dir / "again.cws").wstring();
  ASSERT_TRUE(SaveProject(loaded, second, kProjectType, ctx));
  com::ComPtr<IStorage> a, b;
  ASSERT_EQ(StgOpenStorage(projectPath.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, a.Put()), S_OK);
  ASSERT_EQ(StgOpenStorage(second.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, b.Put()), S_OK);
  EXPECT_EQ(OpenChildStorage(b.Get(), L"Wave-0"), nullptr);
  com::ComPtr<IStorage> songA = OpenChildStorage(a.Get(), L"0"), songB = OpenChildStorage(b.Get(), L"0");
  // "Song" is left out because the loaded wave events now name the copies in the temporary folder
  // instead of the recorded files. The resave test further down compares it for a song without
  // wave events.
  for (const wchar_t* name : {L"Port", L"Seq"}) {
    std::vector<std::uint8_t> x, y;
    ASSERT_TRUE(ReadWholeStream(OpenChildStream(songA.Get(), name).Get(), x));
    ASSERT_TRUE(ReadWholeStream(OpenChildStream(songB.Get(), name).Get(), y));
    EXPECT_EQ(x, y) << com::ToUtf8(name);
  }
  ProjectRoot root;
  ASSERT_TRUE(ReadProjectRoot(b.Get(), root));
  EXPECT_EQ(root.audioCount, 0u);
  // Comes last because the checks above still read the copies. After it none of them may be left
  // on disk.
  audio.RemoveRegisteredTempFiles();
  for (const std::wstring& copy : now) EXPECT_FALSE(fs::exists(copy));
}

// Sets the values through the setters of one document and reads them into another through
// LoadSequenceHeader alone, so no other loading step could be the source of a message.
TEST_F(ProjectFile, SequenceHeaderIsRestoredWithoutSettersOrBroadcasts) {
  song::CVelmoDoc source(&services);
  source.SetLoop(1, 960, 7680);
  source.SetClickMode(1);
  source.SetMasterTranspose(5);
  ASSERT_TRUE(SaveProject(source, projectPath, kProjectType, ctx));
  com::ComPtr<IStorage> root;
  ASSERT_EQ(StgOpenStorage(projectPath.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE,
                           nullptr, 0, root.Put()),
            S_OK);
  com::ComPtr<IStorage> song = OpenChildStorage(root.Get(), L"0");
  EXPECT_EQ(StreamBytes(song.Get(), L"Seq").size(), 64u);

  // The second document has services of its own. Notifications caused by the setters on the source
  // go to the fixture's object and would otherwise blur the check.
  RecordingServices quiet;
  song::CVelmoDoc doc(&quiet);
  CountingObserver observer;
  // Registered before the header is loaded, so that a broadcast during the load would be counted.
  doc.AddObserver(&observer);
  ASSERT_EQ(LoadSequenceHeader(doc, song.Get()), S_OK);
  EXPECT_EQ(observer.messages, 0) << "no broadcast";
  EXPECT_TRUE(quiet.notifications.empty()) << "no window notification";
  EXPECT_EQ(doc.Player().loop.on, 1);
  EXPECT_EQ(doc.Player().loop.start, 960);
  EXPECT_EQ(doc.Player().loop.end, 7680);
  EXPECT_EQ(doc.Player().click.clickMode, 1u);
  EXPECT_EQ(doc.MasterTranspose(), 5);
  // The observer is declared after the document and so is destroyed before it. Without this call
  // the document would be left with a dangling pointer.
  doc.RemoveObserver(&observer);
}

// The song has a block but no wave events, so loading changes no path in it and all three streams,
// "Song" included, must come back byte for byte.
TEST_F(ProjectFile, ResavedProjectKeepsItsSongStreams) {
  {
    song::CVelmoDoc doc(&services);
    AddWaves(doc, {});
    doc.SetLoop(1, 0, 3840);
    ASSERT_TRUE(SaveProject(doc, projectPath, kProjectType, ctx));
  }
  ProjectAudio audio(dir / "temp");
  song::CVelmoDoc loaded(&services);
  ASSERT_EQ(LoadProjectFile(loaded, projectPath, audio, ctx), S_OK);
  const std::wstring again = (dir / "again.cws").wstring();
  ASSERT_TRUE(SaveProject(loaded, again, kProjectType, ctx));
  com::ComPtr<IStorage> a, b;
  ASSERT_EQ(StgOpenStorage(projectPath.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE,
                           nullptr, 0, a.Put()),
            S_OK);
  ASSERT_EQ(StgOpenStorage(again.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                           b.Put()),
            S_OK);
  com::ComPtr<IStorage> songA = OpenChildStorage(a.Get(), L"0");
  com::ComPtr<IStorage> songB = OpenChildStorage(b.Get(), L"0");
  for (const wchar_t* name : {L"Port", L"Song", L"Seq"})
    EXPECT_EQ(StreamBytes(songA.Get(), name), StreamBytes(songB.Get(), name)) << com::ToUtf8(name);
}

TEST_F(ProjectFile, WaveDataCopiesShowTheirProgressInPieces) {
  const fs::path wav = dir / "take.wav";
  WriteFile(wav, std::string(40000, 'w'));  // two whole pieces and a short one
  ProgressLog saving;
  {
    song::CVelmoDoc doc(&services);
    AddWaves(doc, {wav.wstring()});
    // Works on a copy, so the fixture's context stays without this log. The load further down then
    // reports to its own log, which it reaches through ProjectAudio.
    SongStorageContext withProgress = ctx;
    withProgress.progress = &saving;
    ASSERT_TRUE(SaveProject(doc, projectPath, kProjectWithWaveType, withProgress));
  }
  // Positions are running totals, not piece sizes: 16384, then 32768, and the last 7232 bytes
  // bring it to 40000. Begin and End enclose them once for the single file.
  EXPECT_EQ(saving.calls,
            (std::vector<std::string>{"begin 3046 0..40000", "16384", "32768", "40000", "end"}));
  ProgressLog loading;
  ProjectAudio audio(dir / "temp", &loading);
  song::CVelmoDoc loaded(&services);
  ASSERT_EQ(LoadProjectFile(loaded, projectPath, audio, ctx), S_OK);
  // Loading reports the same positions, but under another text id and with a range that begins at
  // 1, not 0.
  EXPECT_EQ(loading.calls,
            (std::vector<std::string>{"begin 3045 1..40000", "16384", "32768", "40000", "end"}));

  // A copy never replaces a file that is there.
  com::ComPtr<IStorage> root;
  ASSERT_EQ(StgOpenStorage(projectPath.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE,
                           nullptr, 0, root.Put()),
            S_OK);
  com::ComPtr<IStorage> wave = OpenChildStorage(root.Get(), L"Wave-0");
  WriteFile(dir / "taken.wav", "mine");
  // An existing target is refused with an error, and its content must survive.
  EXPECT_EQ(ProjectAudio::ExportProjectData(wave.Get(), dir / "taken.wav"),
            STG_E_FILEALREADYEXISTS);
  EXPECT_EQ(ReadFile(dir / "taken.wav"), "mine");
  // The same wave storage goes out whole under an unused name, which shows that the refusal above
  // was due to the target and not to the storage.
  ASSERT_EQ(ProjectAudio::ExportProjectData(wave.Get(), dir / "fresh.wav"), S_OK);
  EXPECT_EQ(ReadFile(dir / "fresh.wav"), std::string(40000, 'w'));
  audio.RemoveRegisteredTempFiles();
}

// Saves once successfully, changes the song and lets the second save fail midway. The file from
// the first save must stay byte for byte, with one message shown and nothing else left in the
// folder.
TEST_F(ProjectFile, FailedSaveLeavesTheOldFileIdentical) {
  song::CVelmoDoc doc(&services);
  ASSERT_TRUE(SaveProject(doc, projectPath, kProjectType, ctx));
  const std::string before = ReadFile(projectPath);
  // The song is changed first, so an unchanged file afterwards cannot be explained by a second
  // save that wrote the same content.
  AddWaves(doc, {L"/nowhere/a.wav"});
  storage::testing::FailWritesAfter(600);
  EXPECT_FALSE(SaveProject(doc, projectPath, kProjectType, ctx));
  // The setting belongs to no document or fixture and would outlast this test, so it is put back
  // before the file is checked and before later tests save.
  storage::testing::FailWritesAfter(-1);
  EXPECT_EQ(ReadFile(projectPath), before);
  // The services have recorded since the start of the test, so this also says that the first,
  // successful save showed no message.
  EXPECT_EQ(services.messages, std::vector<std::uint32_t>{kFailedToWriteFile});
  // The folder may hold only the project. The wave path added above lies outside it and so does
  // not count.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
      << "no partial file is left beside it";

  FakeFrame* none = nullptr;
  SongStorageContext noFrame{nullptr, nullptr, none};
  EXPECT_FALSE(SaveProject(doc, projectPath, kProjectType, noFrame)) << "no frame shows the song";
  EXPECT_EQ(ReadFile(projectPath), before);
}

TEST_F(ProjectFile, CraftedProjectsWriteOnlyIntoTheTemporaryFolder) {
  // The depth is chosen for the first stored path: from here "..\..\x.wav" would lead to x.wav in
  // dir, and one step up to x.wav in "deep". Both places are checked after the load.
  const fs::path temp = dir / "deep" / "temp";
  {
    com::ComPtr<IStorage> root;
    ASSERT_EQ(StgCreateDocfile(projectPath.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, root.Put()), S_OK);
    // Three wave storages but a count of 1000: the walk stops where they end.
    ASSERT_EQ(WriteProjectRoot(root.Get(), {0, 1, 1000}), S_OK);
    // One relative path that climbs out of its folder, one absolute path to a place the test can
    // look at, and one Windows path whose file name is not ASCII.
    const std::wstring stored[] = {L"..\\..\\x.wav", (dir / "abs.wav").wstring(),
                                   L"C:\\Takes\\\u00e9t\u00e9 \u266a.wav"};
    for (int n = 0; n < 3; ++n) {
      com::ComPtr<IStorage> wave = CreateChildStorage(root.Get(), (L"Wave-" + std::to_wstring(n)).c_str());
      ASSERT_EQ(ProjectAudio::SaveWavePath(wave.Get(), stored[n]), S_OK);
      const std::uint8_t data[] = {1, 2, 3};
      ASSERT_TRUE(WriteAll(CreateChildStream(wave.Get(), L"Data").Get(), data));
    }
    // "Song" shorter than its window placement.
    com::ComPtr<IStorage> song = CreateChildStorage(root.Get(), L"0");
    song::CVelmoDoc source(&services);
    ASSERT_EQ(SavePorts(source, song.Get()), S_OK);
    // Three bytes cannot hold the placement. "Port" was written whole just before, so the load
    // does not fail for want of that stream.
    const std::uint8_t truncated[] = {44, 0, 0};
    ASSERT_TRUE(WriteAll(CreateChildStream(song.Get(), L"Song").Get(), truncated));
    // The storage is committed here and released at the end of this scope, before the loader opens
    // the same file.
    ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
  }
  ProjectAudio audio(temp);
  song::CVelmoDoc doc(&services);
  const std::size_t tracksBefore = doc.GetTrackCount();
  // The load as a whole fails because of the short "Song", and the document must keep the tracks
  // it had before.
  EXPECT_EQ(LoadProjectFile(doc, projectPath, audio, ctx), E_FAIL);
  EXPECT_EQ(doc.GetTrackCount(), tracksBefore) << "the default song stays";
  EXPECT_FALSE(fs::exists(dir / "x.wav"));
  EXPECT_FALSE(fs::exists(dir / "deep" / "x.wav"));
  // The audio is copied out before the song is read, so the failed load still leaves three copies,
  // all registered for removal. The declared 1000 adds none beyond the storages that exist.
  EXPECT_EQ(audio.RegisteredTempFiles().size(), 3u);
  for (const std::wstring& copy : audio.RegisteredTempFiles())
    EXPECT_EQ(fs::path(com::ToUtf8(copy)).parent_path(), temp);
  // The name joins the number of the wave storage and the last part of the recorded path, with the
  // backslash taken as a separator: the file from Wave-2 loses "C:\Takes\" and gains "2-".
  EXPECT_TRUE(fs::exists(temp / "2-\xc3\xa9t\xc3\xa9 \xe2\x99\xaa.wav")) << "named in UTF-8";
  EXPECT_EQ(ReadFile(dir / "abs.wav"), "") << "the absolute path is never written";
}

/// A project of the songs `songs` (storages "0", "1", ...) whose "Root" declares `declared`.
void WriteSongsProject(const std::wstring& path, const std::vector<song::CVelmoDoc*>& songs,
                       std::uint32_t declared, const SongStorageContext& ctx) {
  // The declared count is written as given, while the storages follow the songs passed in, so the
  // two may disagree. With two songs and a count of 3, storage "2" is missing.
  com::ComPtr<IStorage> root;
  // STGM_CREATE replaces a file already at the path, so a test can call this repeatedly for the
  // same project.
  ASSERT_EQ(StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, root.Put()), S_OK);
  ASSERT_EQ(WriteProjectRoot(root.Get(), {0, declared, 0}), S_OK);
  for (std::size_t n = 0; n < songs.size(); ++n) {
    com::ComPtr<IStorage> song = CreateChildStorage(root.Get(), std::to_wstring(n).c_str());
    ASSERT_EQ(SaveSongStorage(*songs[n], song.Get(), ctx), S_OK);
  }
  ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
}

TEST_F(ProjectFile, EverySongOfAProjectLoadsIntoADocumentOfItsOwn) {
  song::CVelmoDoc first(&services), second(&services);
  ASSERT_TRUE(second.BeginUndo("Insert Track"));
  song::SongTrackInfo info;
  info.index = 1;
  ASSERT_NE(second.InsertTrack(info, true, 0), nullptr);
  second.EndUndo(true);
  // The track count is what tells the two songs apart after loading. If both had the same, a
  // swapped order would go unnoticed.
  ASSERT_NE(first.GetTrackCount(), second.GetTrackCount());
  WriteSongsProject(projectPath, {&first, &second}, 2, ctx);

  // The documents are held by pointer so that they stay where they are when the vector grows. The
  // loader is handed references to them.
  std::vector<std::unique_ptr<song::CVelmoDoc>> loaded;
  const auto newSong = [&]() -> song::CVelmoDoc& {
    return *loaded.emplace_back(std::make_unique<song::CVelmoDoc>(&services));
  };
  ProjectAudio audio(dir / "temp");
  ASSERT_EQ(LoadProjectSongs(projectPath, audio, ctx, newSong), S_OK);
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(loaded[0]->GetTrackCount(), first.GetTrackCount());
  EXPECT_EQ(loaded[1]->GetTrackCount(), second.GetTrackCount());
  for (const auto& doc : loaded) {
    EXPECT_EQ(doc->FileState().pathName, projectPath);
    EXPECT_EQ(doc->FileState().fileType, kProjectType);
  }

  struct Case {
    const char* what;
    std::uint32_t declared;
  };
  // With 3 declared, storages "0" and "1" exist but "2" does not; with 0 the two storages are
  // there but not announced. Either way the load must report failure.
  for (const Case c : {Case{"a song storage is missing", 3}, Case{"no song declared", 0}}) {
    SCOPED_TRACE(c.what);
    WriteSongsProject(projectPath, {&first, &second}, c.declared, ctx);
    loaded.clear();
    EXPECT_EQ(LoadProjectSongs(projectPath, audio, ctx, newSong), E_FAIL);
  }
  EXPECT_EQ(LoadProjectSongs((dir / "missing.cws").wstring(), audio, ctx, newSong), E_FAIL);
}

TEST_F(ProjectFile, SeveralSongsSaveInTheirOrderWithTheAudioTheyShareOnce) {
  const std::wstring shared = (dir / "shared.wav").wstring(), own = (dir / "own.wav").wstring();
  WriteFile(shared, std::string(3000, 's'));
  WriteFile(own, std::string(2000, 'o'));
  song::CVelmoDoc first(&services), second(&services);
  AddWaves(first, {shared});
  AddWaves(second, {shared, own});
  // Marks the second song, so the check after loading can tell the order.
  second.SetMasterTranspose(5);
  song::CVelmoDoc* const songs[] = {&first, &second};
  ASSERT_TRUE(SaveProject(songs, projectPath, kProjectWithWaveType, ctx));

  com::ComPtr<IStorage> root;
  ASSERT_EQ(StgOpenStorage(projectPath.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, root.Put()), S_OK);
  ProjectRoot header;
  ASSERT_TRUE(ReadProjectRoot(root.Get(), header));
  EXPECT_EQ(header.songCount, 2u);
  // The two songs hold three wave events between them, but shared.wav is used by both, which
  // leaves two distinct files.
  EXPECT_EQ(header.audioCount, 2u) << "one wave storage per distinct file of all the songs";
  // Ends the exclusive open before the loader opens the same file.
  root.Reset();

  std::vector<std::unique_ptr<song::CVelmoDoc>> loaded;
  ProjectAudio audio(dir / "temp");
  ASSERT_EQ(LoadProjectSongs(projectPath, audio, ctx,
                             [&]() -> song::CVelmoDoc& { return *loaded.emplace_back(std::make_unique<song::CVelmoDoc>(&services)); }),
            S_OK);
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(WavePaths(*loaded[0]).size(), 1u);
  EXPECT_EQ(WavePaths(*loaded[1]).size(), 2u);
  EXPECT_EQ(loaded[1]->MasterTranspose(), 5) << "in their order";
  for (const auto& doc : loaded) EXPECT_EQ(doc->FileState().fileType, kProjectWithWaveType);

  // Aimed at the path of the good project on purpose: the load that follows would fail if the
  // refused save had touched the file.
  EXPECT_FALSE(SaveProject(std::span<song::CVelmoDoc* const>{}, projectPath, kProjectType, ctx)) << "no song";
  EXPECT_EQ(LoadProjectSongs(projectPath, audio, ctx,
                             [&]() -> song::CVelmoDoc& { return *loaded.emplace_back(std::make_unique<song::CVelmoDoc>(&services)); }),
            S_OK) << "the file is left as it was";
}

} // namespace
