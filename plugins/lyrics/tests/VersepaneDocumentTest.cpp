// The lyrics document against the program's real player: a Standard MIDI file with Kv chunks
// imported by the song-file reader and read through the plug-in host's song access; the song
// change notices, the capo in step with the project store and the saved state.
#include "plugins/lyrics/CVersepaneDocument.h"

#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"
#include "platform/storage/MemoryStream.h"
#include "platform/sys/FakeMessageTarget.h"
#include "player/ProjectValueKeys.h"
#include "plugins/lyrics/ProjectValues.h"
#include "plugins/lyrics/tests/KvSmfBytes.h"
#include "plugins/lyrics/tests/LyricSongFixture.h"
#include "plugins/lyrics/tests/LyricsTestSupport.h"
#include "pluginhost/CPluginManager.h"
#include "song/CVelmoDoc.h"
#include "song/tests/FakeCoreMain.h"
#include "song/files/CFileManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <thread>
#include <set>
#include <sstream>
#include <tuple>

using namespace lyrics;
using namespace lyricstest;

namespace {

// Format 0 with a key signature (sharps byte, minor byte) at 0, a Kv information chunk and a
// karaoke chunk. Division 480: deltas of 0x83 0x60 are a quarter, 960 ticks of the song.
ByteVec KvSong(std::uint8_t sharps, std::uint8_t minor) {
  ByteVec info;
  Meta(info, 0, 0x01, "Kvhd:0:0:0:0:0:0:HComp:HLyr:0:HPerf");
  Meta(info, 0, 0x01, "Kvln:L1:My Title:Comp:Lyr::Perf");
  End(info);
  ByteVec karaoke;
  // The cue names channel 1, counted from one; the document reports it counted from zero, so
  // LyricChannel() is 0 for this song.
  Meta(karaoke, 0, 0x07, "$:1:x:L1");
  // The tag adds no lyric element, and the title "My Title" from the Kvln line above is the one
  // GetTitle() returns, not "Tag".
  Meta(karaoke, 0, 0x05, "{#title=Tag}");
  Meta(karaoke, 0, 0x05, "Hel/lo");
  Quarter(karaoke);
  // Written byte by byte without a delta, because Quarter() has just put one in front of it. A
  // further delta here would break the event stream.
  karaoke.insert(karaoke.end(), {0xFF, 0x07, 0x02, '&', 'm'});
  // In the element list the two leading carets become a single space, while the caret behind the
  // backslash stays a literal character, which gives the text "a^b".
  Meta(karaoke, 0, 0x05, "^^a\\^b");
  karaoke.insert(karaoke.end(), {0x83, 0x60});
  karaoke.insert(karaoke.end(), {0xFF, 0x05, 0x04, '>', 'c', '%', 'd'});
  End(karaoke);
  ByteVec notes;
  Event(notes, 0, {0xFF, 0x59, 0x02, sharps, minor});
  Event(notes, 0, {0xFF, 0x7F, 0x07, 0x43, 0x7B, 0x01, 0x35, 0x0A, 0x7F, 0x7F});  // Gm7
  Event(notes, 0, {0x90, 60, 100});
  // The delta 0x87 0x40 is 7 * 128 + 64 = 960 file ticks. At division 480 that is two quarters, so
  // the note ends at song tick 1920, the time of the last syllables.
  notes.insert(notes.end(), {0x87, 0x40, 0x80, 60, 0});
  End(notes);
  return KvFile(notes, info, karaoke);
}

std::string GoldenPath(const std::string& name) { return std::string(ZOLM_TEST_DATA) + "/" + name; }

// With UPDATE_GOLDEN set to 1 the actual bytes are written first and then read back, so the
// caller's comparison holds by construction. The temporary stream closes at the end of its
// statement, before the file is opened for reading. A file that cannot be opened gives an empty
// string, and the comparison then fails against any real content.
std::string ReadGolden(const std::string& name, const std::string& actual) {
  if (const char* update = std::getenv("UPDATE_GOLDEN"); update && std::string(update) == "1")
    std::ofstream(GoldenPath(name), std::ios::binary) << actual;
  std::ifstream in(GoldenPath(name), std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string Bytes(IStream* stream) {
  std::vector<std::uint8_t> bytes;
  // EXPECT rather than ASSERT, because a fatal assertion returns without a value and does not
  // compile in a function that returns one.
  EXPECT_EQ(storage::ReadWholeStream(stream, bytes), S_OK);
  return std::string(bytes.begin(), bytes.end());
}

// A song in the real player with a lyrics document connected to it.
class LyricsSong {
 public:
  // The key signature byte is signed: 0xFE is -2, two flats, and with the minor byte 1 the default
  // song is in G minor. The failures here are EXPECTs because a constructor cannot use gtest's
  // fatal assertions.
  explicit LyricsSong(std::uint8_t sharps = 0xFE, std::uint8_t minor = 1) {
    song.AttachCore(&core);
    songfiles::CFileManager files(&song);
    std::int32_t type = 0;
    std::uint32_t smpte = 0;
    std::uint32_t subFrames = 0;
    const ByteVec file = KvSong(sharps, minor);
    EXPECT_TRUE(files.ImportSong(file, type, smpte, subFrames)) << files.LastError();
    EXPECT_EQ(type, songfiles::kFileSmfKv);
    fonts.Add(0, "Arial");
    doc->SetTextSystem(&fonts, &measure);
    doc->SetClientSize(600, 400);
    view = sys::RegisterMessageTarget(target);
    doc->SetViewWindow(view);
    EXPECT_EQ(manager.QueryInterface(IMPParameters::kIid, parameters.PutVoid()), S_OK);
  }
  // Runs before the members are destroyed, so the document disconnects while the manager and the
  // song still exist, and the song lets go of the core before the core dies.
  ~LyricsSong() {
    doc->MPDisconnect();
    sys::UnregisterMessageTarget(view);
    song.AttachCore(nullptr);
  }
  HRESULT Connect() {
    com::ComPtr<IMPInitialise> init;
    EXPECT_EQ(doc.As(init), S_OK);
    // Any nonzero start value serves: it makes the document's own write visible. After a
    // successful connection the tests expect 0, after a refused one the old value.
    queueFlags = 119;
    return init->MPConnect(manager.GetUnknown(), nullptr, MPMODE_PLAY, 0, &queueFlags);
  }
  /// Connects, reads and rebuilds as the view's first update does.
  bool Open() {
    if (FAILED(Connect())) return false;
    doc->ReadSongEvents();
    return doc->Rebuild();
  }
  std::vector<sys::RecordedMessage> Messages() const { return target->Messages(); }

  // The order of these members matters. The document comes last, so it is built after and
  // destroyed before the scratch registry, the song and the manager. It reads and writes its saved
  // state in the registry during its lifetime, which must still be the scratch one when it goes.
  registry::testing::TestHome home;
  song::testing::FakeCoreMain core;  ///< holds the song position (its clock)
  song::CVelmoDoc song;
  pluginhost::CPluginManager manager{&song, 0};
  com::ComPtr<IMPParameters> parameters;
  FakeFontEnumerator fonts;
  FakeTextMeasure measure;
  std::shared_ptr<sys::FakeMessageTarget> target = std::make_shared<sys::FakeMessageTarget>();
  sys::HWND view = nullptr;
  DWORD queueFlags = 0;
  com::ComPtr<CVersepaneDocument> doc = com::MakeObject<CVersepaneDocument>();
};

// The ids of the last event read (a copy: the notices below remove the item).
tagMPID LastEventId(const CVersepaneDocument& doc) {
  const SONGEVENTITEM& item = *doc.Events().GetAt(doc.Events().GetCount() - 1);
  return {item.trackId, item.blockId, item.eventId};
}

// A change in place carries the same id as source and destination; a deletion passes an empty
// destination, as there is nothing left to read again. An id with event number 0 names a whole
// block, one with block and event 0 a whole track.
tagMPMSG Change(_MPDATA_TYPE type, DWORD flags, tagMPID source, tagMPID destination) {
  tagMPMSG message = InitMPMsg();
  message.guidType = MPMSG_DATA_CHANGED;
  message.eType = type;
  message.dwFlags = flags;
  message.SrcId = source;
  message.DstId = destination;
  return message;
}

} // namespace

TEST(VersepaneDocument, ReadsAKvSongThroughThePlayer) {
  LyricsSong f;
  ASSERT_EQ(f.Connect(), S_OK);
  EXPECT_EQ(f.queueFlags, 0u) << "the document takes no event batches";
  EXPECT_TRUE(f.doc->Connected());
  f.doc->ReadSongEvents();
  ASSERT_TRUE(f.doc->Rebuild());

  // An event is identified by track, block and event id together. The insert reports false for a
  // triple already present, which would mean that two passes over the song picked up the same
  // event.
  std::set<std::tuple<DWORD, DWORD, DWORD>> ids;
  for (std::size_t i = 0; i < f.doc->Events().GetCount(); ++i) {
    const SONGEVENTITEM& item = *f.doc->Events().GetAt(i);
    EXPECT_TRUE(ids.insert({item.trackId, item.blockId, item.eventId}).second)
        << "event " << i << " read twice";
  }
  EXPECT_EQ(f.doc->LyricChannel(), 0);

  // One quarter of the file is 960 song ticks, so the syllables fall at 0, 960 and 1920. "Hel/lo"
  // gives text, break, text at the same time, and ">c%d" gives space, "c", wrap mark, "d". Breaks
  // and wrap marks carry voice part 7, the chord 0 and the sung text 1. The "&m" cue adds no
  // element of its own.
  const struct {
    std::uint8_t type;
    std::int32_t kind;
    const char* text;
    std::int64_t time;
    std::int32_t voicePart;
  } expected[] = {
      {kElementChord, kControlText, "Gm7", 0, 0},   {kElementText, kControlText, "Hel", 0, 1},
      {kElementText, kControlBreak, "", 0, 7},      {kElementText, kControlText, "lo", 0, 1},
      {kElementText, kControlSpace, " ", 960, 1},    {kElementText, kControlText, "a^b", 960, 1},
      {kElementText, kControlSpace, " ", 1920, 1},   {kElementText, kControlText, "c", 1920, 1},
      {kElementText, kControlWrapMark, "", 1920, 7}, {kElementText, kControlText, "d", 1920, 1},
  };
  const CLyricElementList& elements = f.doc->Elements();
  // Fatal, because the loop below indexes the elements by the rows of the table.
  ASSERT_EQ(elements.GetCount(), std::size(expected)) << Describe(elements);
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const LYRICELEMENT& e = *elements.GetAt(i);
    EXPECT_EQ(e.type, expected[i].type);
    EXPECT_EQ(e.controlKind, expected[i].kind);
    EXPECT_EQ(e.text, expected[i].text);
    EXPECT_EQ(e.time, expected[i].time);
    EXPECT_EQ(e.voicePart, expected[i].voicePart);
  }
  EXPECT_EQ(f.doc->GetTitle(), "My Title");
  EXPECT_EQ(f.doc->GetComposer(), "Composer: Comp");
  // G minor with the capo at fret 3 is played with the shapes of E minor, three semitones lower.
  EXPECT_EQ(f.doc->DefaultCapo(), 3);
  BYTE capo = 0;
  ASSERT_EQ(ReadCapo(f.parameters.Get(), capo), S_OK);
  EXPECT_EQ(capo, 3) << "the song's default capo is written to an empty store";
  EXPECT_TRUE(f.doc->IsModified());
  EXPECT_GT(f.doc->CurrentPage().GetCount(), 0u);
  EXPECT_GT(f.doc->SongEnd(), 0);
}

TEST(VersepaneDocument, RefusesOtherModesAndCountsNothingTwiceOnReread) {
  LyricsSong f;
  com::ComPtr<IMPInitialise> init;
  ASSERT_EQ(f.doc.As(init), S_OK);
  DWORD flags = 119;
  // A refused mode must leave no trace: the flags keep their value, the document stays
  // unconnected, and the same object can still be opened in play mode afterwards.
  EXPECT_EQ(init->MPConnect(f.manager.GetUnknown(), nullptr, MPMODE_INPUT, 0, &flags), E_FAIL);
  EXPECT_EQ(flags, 119u);
  EXPECT_FALSE(f.doc->Connected());
  ASSERT_TRUE(f.Open());
  const std::size_t count = f.doc->Events().GetCount();
  // A second read replaces the list instead of adding to it, so the count stays the same.
  f.doc->ReadSongEvents();
  EXPECT_EQ(f.doc->Events().GetCount(), count);
}

TEST(VersepaneDocument, SongChangesPostOneNoticeAndMergeInTheQueue) {
  LyricsSong f;
  ASSERT_TRUE(f.Open());
  const tagMPID event = LastEventId(*f.doc);
  // The block that holds the event: the same track and block ids with event number 0.
  const tagMPID block{event.dwTrackID, event.dwBlockID, 0};

  tagMPMSG blockChange = Change(MPDATA_BLOCK, MPFLAG_CHANGED, block, block);
  tagMPMSG eventChange = Change(MPDATA_EVENT, MPFLAG_CHANGED, event, event);
  f.doc->MPNotify(&blockChange);
  // This change lies inside the block queued just before, so it neither adds a queue entry nor
  // posts a second message.
  f.doc->MPNotify(&eventChange);
  const std::vector<sys::RecordedMessage> posted = f.Messages();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0], (sys::RecordedMessage{kNoticeSongChanged, 0, 0, false}));
  ASSERT_EQ(f.doc->PendingChanges().Entries().size(), 1u) << "the event lies in the queued block";
  // Counted between notice and processing. MPNotify has already taken the block's events out of
  // the list, and ProcessPendingChanges brings them back, so the later count must be larger.
  const std::size_t withoutBlock = f.doc->Events().GetCount();

  int relevant = 0;
  ASSERT_TRUE(f.doc->ProcessPendingChanges(0, &relevant));
  EXPECT_EQ(relevant, 1);
  EXPECT_FALSE(f.doc->ChangePending());
  EXPECT_GT(f.doc->Events().GetCount(), withoutBlock) << "the block was read again";
}

TEST(VersepaneDocument, ATrackDeletionDropsTheChangesQueuedInsideIt) {
  LyricsSong f;
  ASSERT_TRUE(f.Open());
  const tagMPID lyric = LastEventId(*f.doc);
  const tagMPID block{lyric.dwTrackID, lyric.dwBlockID, 0};
  const tagMPID track{lyric.dwTrackID, 0, 0};
  tagMPMSG blockChange = Change(MPDATA_BLOCK, MPFLAG_CHANGED, block, block);
  tagMPMSG trackDeleted = Change(MPDATA_TRACK, MPFLAG_DELETED, track, {});
  f.doc->MPNotify(&blockChange);
  // The deletion takes the track's events out at once and needs no reading later, so the queue
  // ends up empty. The message posted for the block change remains the only one.
  f.doc->MPNotify(&trackDeleted);
  EXPECT_TRUE(f.doc->PendingChanges().Empty());
  for (std::size_t i = 0; i < f.doc->Events().GetCount(); ++i)
    EXPECT_NE(f.doc->Events().GetAt(i)->trackId, lyric.dwTrackID);
  EXPECT_EQ(f.Messages().size(), 1u);
}

TEST(VersepaneDocument, AHostSettingChangeEmptiesTheQueueAndResets) {
  LyricsSong f;
  ASSERT_TRUE(f.Open());
  const tagMPID event = LastEventId(*f.doc);
  tagMPMSG change = Change(MPDATA_EVENT, MPFLAG_CHANGED, event, event);
  f.doc->MPNotify(&change);
  tagMPMSG setup = InitMPMsg();
  setup.guidType = MPMSG_SETUP_SENT;
  // The setup message discards the queued event change and posts the reset as the second message.
  // The same change sent again below is neither queued nor posted, which is why the count stays at
  // two.
  f.doc->MPNotify(&setup);
  EXPECT_TRUE(f.doc->PendingChanges().Empty());
  EXPECT_FALSE(f.doc->ChangePending());
  EXPECT_TRUE(f.doc->ResetPending());
  f.doc->MPNotify(&change);
  EXPECT_TRUE(f.doc->PendingChanges().Empty()) << "changes wait until the reset is done";
  const std::vector<sys::RecordedMessage> posted = f.Messages();
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted[1].message, UINT{kNoticeReset});

  // The reset brings back the song's capo even when another is stored.
  StoreCapo(f.parameters.Get(), 7);
  ASSERT_TRUE(f.doc->ResetForSong());
  EXPECT_FALSE(f.doc->ResetPending());
  EXPECT_EQ(f.doc->Capo(), 3);
  BYTE capo = 0;
  ASSERT_EQ(ReadCapo(f.parameters.Get(), capo), S_OK);
  EXPECT_EQ(capo, 3);
}

TEST(VersepaneDocument, TicksAndProjectValuesPostTheirNotices) {
  LyricsSong f;
  ASSERT_EQ(f.Connect(), S_OK);
  com::ComPtr<IMPTimeSink> time;
  ASSERT_EQ(f.doc.As(time), S_OK);
  time->MPOnTime(960);
  EXPECT_EQ(f.doc->GetSongTime(), 960);
  tagMPMSG message = InitMPMsg();
  // Four messages go in but only three notices are expected after the tick: the tempo change comes
  // last and posts nothing.
  for (const GUID& type : {MPMSG_TRANSPOSE_CHANGED, CHORD_HIGH_POSITION, CHORD_CAPO, MPMSG_PLAY_TEMPO_CHANGED}) {
    message.guidType = type;
    f.doc->MPNotify(&message);
  }
  std::vector<UINT> notices;
  for (const auto& m : f.Messages()) notices.push_back(m.message);
  EXPECT_EQ(notices, (std::vector<UINT>{kNoticeTick, kNoticeTranspose, kNoticeHighPosition, kNoticeCapo}));

  struct CountingView final : IVersepaneViewRepaint {
    void InvalidateView() override { ++invalidated; }
    int invalidated = 0;
  } view;
  f.doc->SetViewRepaint(&view);
  message.guidType = MPMSG_UNDO_CHANGED;
  message.dwFlags = 0x80000000u;
  f.doc->MPNotify(&message);
  EXPECT_EQ(view.invalidated, 1) << "a notice with bit 31 asks for a repaint";
  // The deletion carries the repaint bit too, but it also leaves a song change pending, so the
  // counter stays at 1.
  tagMPMSG change = Change(MPDATA_TRACK, MPFLAG_DELETED | 0x80000000u, {1, 0, 0}, {});
  f.doc->MPNotify(&change);
  EXPECT_EQ(view.invalidated, 1) << "not while a refresh is pending";
  // The view is a local declared after the fixture and dies before it. The document must drop the
  // pointer first, because the fixture's destructor still calls into the document.
  f.doc->SetViewRepaint(nullptr);
}

TEST(VersepaneDocument, CapoFollowsTheSongTranspositionAndTheArrows) {
  LyricsSong f(0xFD, 0);  // E-flat major
  ASSERT_TRUE(f.Open());
  BYTE capo = 0;
  ASSERT_EQ(ReadCapo(f.parameters.Get(), capo), S_OK);
  // E flat with capo 1 is played as D, one semitone lower. The same step turns the chord Gm7 into
  // the shape F#m7 in guitar view; outside it the sounding name is shown.
  EXPECT_EQ(capo, 1) << "E-flat major with an empty store";
  EXPECT_EQ(KeyName(f.doc->SoundingKey()), "Eb");
  EXPECT_EQ(KeyName(f.doc->PlayingKey()), "D");
  EXPECT_EQ(f.doc->Elements().GetAt(0)->text, "Gm7");
  ASSERT_TRUE(f.doc->SetGuitarView(1));
  EXPECT_EQ(f.doc->Elements().GetAt(0)->text, "F#m7") << "guitar view: the shape under capo 1";
  ASSERT_TRUE(f.doc->SetGuitarView(0));

  const LONG up2 = 2;
  ASSERT_EQ(f.parameters->MPSetParameter(MPPARAM_TRANSPOSE, 0, sizeof up2, &up2), S_OK);
  // Called directly, since the test runs no message loop to deliver a notice. The sounding key
  // goes from E flat up two semitones to F, and the capo moves by the same two, from 1 to 3. F
  // less three semitones is D again, so the player's shapes do not change.
  ASSERT_TRUE(f.doc->OnTransposeChanged());
  EXPECT_EQ(f.doc->Capo(), 3);
  ASSERT_EQ(ReadCapo(f.parameters.Get(), capo), S_OK);
  EXPECT_EQ(capo, 3);
  EXPECT_EQ(KeyName(f.doc->PlayingKey()), "D") << "the playing key stays";
  EXPECT_EQ(KeyName(f.doc->SoundingKey()), "F");

  // A semitone below the sounding key: play up makes it the sounding key with capo 0.
  ASSERT_TRUE(f.doc->StepCapo(-2, true));
  EXPECT_EQ(f.doc->Capo(), 1);
  ASSERT_TRUE(f.doc->StepPlayingKey(1, true));
  EXPECT_EQ(f.doc->Capo(), 0);
  EXPECT_EQ(KeyName(f.doc->PlayingKey()), "F");
  // The capo counts modulo 12: one step down from 0 gives 11.
  ASSERT_TRUE(f.doc->StepCapo(-1, true));
  EXPECT_EQ(f.doc->Capo(), 11) << "down from 0";
  ASSERT_EQ(ReadCapo(f.parameters.Get(), capo), S_OK);
  EXPECT_EQ(capo, 11);

  // High position: the capo no longer counts and the store keeps its value.
  ASSERT_EQ(StoreHighPosition(f.parameters.Get(), true), S_OK);
  ASSERT_TRUE(f.doc->OnHighPositionChanged());
  EXPECT_TRUE(f.doc->HighPosition());
  EXPECT_EQ(KeyName(f.doc->PlayingKey()), "F");
}

TEST(VersepaneDocument, StateStreamMatchesTheGoldenFileAndRefusesOtherClasses) {
  // Stands before the document so that it outlives it: the document works on the registry while it
  // is created and released.
  registry::testing::TestHome home;
  auto doc = com::MakeObject<CVersepaneDocument>();
  com::ComPtr<IStream> stream;
  ASSERT_EQ(storage::CreateMemoryStream(stream.Put()), S_OK);
  ASSERT_EQ(doc->Save(stream.Get(), TRUE), S_OK);
  const std::string saved = Bytes(stream.Get());
  const std::string golden = ReadGolden("VersepaneState.golden", saved);
  EXPECT_EQ(saved, golden);
  ULONGLONG size = 0;
  ASSERT_EQ(doc->GetSizeMax(&size), S_OK);
  // The size announced is the exact length of the saved state, not just an upper bound.
  EXPECT_EQ(size, saved.size());
  CLSID clsid{};
  ASSERT_EQ(doc->GetClassID(&clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_VersepaneDocument);

  // The explicit lengths are needed because the data contains zero bytes, at which a plain literal
  // would end. The literal is split before the class name because a hexadecimal escape takes in
  // following hex digits, and the C of the name is one.
  const std::string other = std::string("\xFF\xFF\x01\x00\x07\x00" "CExtDoc", 13) + std::string("\x01\x02", 2);
  const std::string unknown = std::string("\xFF\xFF\x01\x00\x06\x00" "COther", 12) + std::string("\x01\x02", 2);
  const std::string shortState = golden.substr(0, golden.size() - 1);
  // Two foreign class names, a state one byte short and an empty stream go to the same document.
  // Each must fail, and the document must still accept a good state afterwards.
  for (const std::string& bytes : {other, unknown, shortState, std::string()}) {
    com::ComPtr<IStream> in;
    ASSERT_EQ(storage::CreateMemoryStream(
                  std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), in.Put()),
              S_OK);
    EXPECT_EQ(doc->Load(in.Get()), E_FAIL);
  }
  // Only the last two bytes differ from the golden state. The class name and the length are right,
  // so this one loads.
  const std::string large = golden.substr(0, golden.size() - 2) + std::string("\x01\x00", 2);
  com::ComPtr<IStream> in;
  ASSERT_EQ(storage::CreateMemoryStream(
                std::span(reinterpret_cast<const std::uint8_t*>(large.data()), large.size()), in.Put()),
            S_OK);
  EXPECT_EQ(doc->Load(in.Get()), S_OK);
}

TEST(VersepaneDocument, KeepsItsStateInTheRegistryAcrossSessions) {
  registry::testing::TestHome home;
  // The stored state names another class, so the document cannot load it. The braces below end the
  // document's life at once, and by then its own state must have replaced the foreign bytes.
  registry::WriteBinary(HKEY_LOCAL_MACHINE, kKaraokeStateKey, kKaraokeStateValue,
                        {0xFF, 0xFF, 0x01, 0x00, 0x06, 0x00, 'C', 'O', 't', 'h', 'e', 'r', 1, 2});
  { auto refused = com::MakeObject<CVersepaneDocument>(); }
  const auto written = registry::ReadBinary(HKEY_LOCAL_MACHINE, kKaraokeStateKey, kKaraokeStateValue);
  ASSERT_TRUE(written);
  const std::string golden = ReadGolden("VersepaneState.golden", std::string(written->begin(), written->end()));
  EXPECT_EQ(std::string(written->begin(), written->end()), golden)
      << "a refused state is overwritten with the current one";

  // This state names the right class and ends in the bytes 1 and 2. The document is never
  // connected or shown, so those two bytes must come back unchanged.
  registry::WriteBinary(HKEY_LOCAL_MACHINE, kKaraokeStateKey, kKaraokeStateValue,
                        {0xFF, 0xFF, 0x01, 0x00, 0x12, 0x00, 'C', 'V', 'e', 'r', 's', 'e', 'p', 'a', 'n',
                         'e', 'D', 'o', 'c', 'u', 'm', 'e', 'n', 't', 1, 2});
  { auto kept = com::MakeObject<CVersepaneDocument>(); }
  const auto again = registry::ReadBinary(HKEY_LOCAL_MACHINE, kKaraokeStateKey, kKaraokeStateValue);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->back(), 2) << "a loaded state not yet applied is saved as it was";
  EXPECT_EQ((*again)[again->size() - 2], 1);
}

TEST(VersepaneDocument, FollowsThePositionAndStopsAtTheSongEnd) {
  LyricsSong f;
  ASSERT_TRUE(f.Open());
  // The sums rest on the fake text system set in the fixture, so installed fonts do not matter.
  // The chord sample enters with 8 pixels a character, and the height adds up to 103.
  EXPECT_EQ(f.doc->GetMinWidth(), static_cast<int>(kChordSample.size()) * 8 + 30 + 32);
  EXPECT_EQ(f.doc->GetMinHeight(), 16 + 12 + 12 + 52 + 11);
  EXPECT_EQ(f.doc->UpdatePosition(), 0);
  // At 120 beats a minute a quarter lasts 500 ms and has 960 ticks, so 200 ms are 960 * 200 / 500
  // = 384 ticks ahead of position 0.
  EXPECT_EQ(f.doc->DisplayTick(), 384) << "200 ms ahead at 120 beats a minute";
  // Far behind the end at 1920 ticks or so, so both the position and its look-ahead must be held
  // at the end.
  f.core.position.ticks = 1000000;
  f.doc->UpdatePosition();
  EXPECT_EQ(f.doc->DisplayTick(), f.doc->SongEnd()) << "never beyond the song's end";
  EXPECT_EQ(f.doc->CurrentPage().TimeOnPage(f.doc->DisplayTick()), 0) << "the last page stays";
  f.core.position.ticks = 0;
  EXPECT_EQ(f.doc->UpdatePosition(), 1) << "time went back";
  EXPECT_EQ(f.doc->CurrentLine(), 2) << "\"Hel/lo\" begins its two lines at 0";

  // A larger text keeps the page and shows fewer lines.
  const int lines = f.doc->LinesPerPage();
  ASSERT_TRUE(f.doc->SetTextSize(0));
  EXPECT_LT(f.doc->LinesPerPage(), lines);
  EXPECT_GT(f.doc->CurrentPage().GetCount(), 0u);
  // Even a window this small keeps one line on the page; the count does not drop to zero.
  ASSERT_TRUE(f.doc->OnPageMoved(200, 100));
  EXPECT_EQ(f.doc->LinesPerPage(), 1);
}

TEST(VersepaneDocument, TimeFromThePlayerThreadOnlyStoresAndPosts) {
  LyricsSong f;
  ASSERT_TRUE(f.Open());
  com::ComPtr<IMPTimeSink> time;
  ASSERT_EQ(f.doc.As(time), S_OK);
  constexpr int kTicks = 2000;
  // No ASSERT may stand between here and the join: it would return from the test with the thread
  // still running, and destroying a joinable std::thread ends the program.
  std::thread transport([&] {
    for (int i = 0; i < kTicks; ++i) time->MPOnTime(i);
  });
  for (int i = 0; i < 200; ++i) {
    // Runs through 0, 960 and 1920 over and over, so the document moves forward and jumps back
    // while the other thread delivers times.
    f.core.position.ticks = (i % 3) * 960;
    f.doc->UpdatePosition();
    f.doc->UpdateKeys();
  }
  // After the join no more times can arrive, so the stored time is that of the last call, 1999.
  // Unlike song changes, ticks are not merged: 2000 calls give 2000 messages.
  transport.join();
  EXPECT_EQ(f.doc->GetSongTime(), kTicks - 1);
  EXPECT_EQ(f.target->WaitForMessages(kTicks, 1000).size(), std::size_t{kTicks});
}

TEST(VersepaneDocument, ReadsTheLyricTrackOfTheCueFurtherPartsFirst) {
  // A cue naming channel 3 and two tracks on channel word 2 with parts 5 and 20.
  for (const bool lyricOnPart20 : {true, false}) {
    SCOPED_TRACE(lyricOnPart20 ? "part 20 has lyrics" : "part 20 has none");
    registry::testing::TestHome home;
    song::testing::FakeCoreMain core;
    song::CVelmoDoc song;
    song.AttachCore(&core);
    pluginhost::CPluginManager manager{&song, 0};
    ASSERT_TRUE(song.BeginUndo("Lyric tracks"));
    ASSERT_TRUE(lyricstest::PrepareTracks(song, 20, 5, 20, 2));
    // The cue lists channels 3 and 4; the document takes the first of them, which is 2 counted
    // from zero.
    ASSERT_TRUE(lyricstest::AddTrackMeta(song, 0, 0, MetaData(0x07, "$:3,4:x:L1")));
    ASSERT_TRUE(lyricstest::AddTrackMeta(song, 5, 0, MetaData(0x05, "five")));
    // Meta type 0x05 is a lyric and 0x01 plain text. A lyric on part 20 settles the choice and
    // part 5 is not read. Plain text does not settle it, so part 5 is read as well, and the text
    // of part 20 still stays in the list.
    ASSERT_TRUE(lyricstest::AddTrackMeta(song, 20, 0, MetaData(lyricOnPart20 ? 0x05 : 0x01, "twenty")));
    song.EndUndo(true);
    auto doc = com::MakeObject<CVersepaneDocument>();
    com::ComPtr<IMPInitialise> init;
    ASSERT_EQ(doc.As(init), S_OK);
    DWORD flags = 0;
    ASSERT_EQ(init->MPConnect(manager.GetUnknown(), nullptr, MPMODE_PLAY, 0, &flags), S_OK);
    doc->ReadSongEvents();
    EXPECT_EQ(doc->LyricChannel(), 2);
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < doc->Events().GetCount(); ++i)
      texts.emplace_back(doc->Events().GetAt(i)->Text());
    // Sorted, so that the comparison does not depend on the order in which the tracks are read.
    // The expected lists are written in sorted order for the same reason.
    std::sort(texts.begin(), texts.end());
    const std::vector<std::string> expected = lyricOnPart20
                                                  ? std::vector<std::string>{"$:3,4:x:L1", "twenty"}
                                                  : std::vector<std::string>{"$:3,4:x:L1", "five", "twenty"};
    EXPECT_EQ(texts, expected);
    doc->MPDisconnect();
    song.AttachCore(nullptr);
  }
}
