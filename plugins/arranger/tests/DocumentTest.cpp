// The arranger document on the real player: connection, chord list and lookups, the song key,
// and the chords an arrangement writes (found by the chord lookup, removed by one undo).
#include "platform/com/ComObject.h"
#include "plugins/arranger/analysis/CAAJob.h"
#include "plugins/arranger/analysis/CAaEngine.h"
#include "plugins/arranger/analysis/ChordWriter.h"
#include "plugins/arranger/document/CAutoAccompDocument.h"
#include "plugins/arranger/editor/CAaBase.h"
#include "plugins/arranger/editor/ChordEvent.h"
#include "plugins/arranger/tests/ArrangerSong.h"
#include "plugins/arranger/tests/FakeJobPanel.h"

#include <gtest/gtest.h>

using namespace arranger;
using arrangertest::ArrangerSong;

namespace {

// One 4/4 measure in ticks, at the 960 ticks per quarter the player reports: 4 * 960.
constexpr std::int64_t kBar = 3840;

// The song is declared before the document, so it is built first and destroyed last: the document
// can connect to its manager, and the destructor disconnects while the song still stands. The
// constructor uses EXPECT because a fatal assertion cannot return from a constructor, so after a
// failed connection the test body still runs.
class DocumentTest : public ::testing::Test {
 protected:
  DocumentTest() {
    DWORD flags = 0;
    EXPECT_EQ(doc->MPConnect(song.manager.GetUnknown(), nullptr, MPMODE_PLAY, 0, &flags), S_OK);
  }
  ~DocumentTest() override { doc->MPDisconnect(); }
  // Stores the chord as a meta event in the song. Chord lists read earlier are refreshed
  // afterwards, with ReadChordEvents or InitEvent.
  void AddChord(std::int64_t time, std::uint8_t root, int type) {
    const auto data = ChordEventData(root, type);
    song.AddMeta(time, std::vector<BYTE>(data.begin(), data.end()));
  }

  ArrangerSong song;
  com::ComPtr<CAutoAccompDocument> doc = com::MakeObject<CAutoAccompDocument>();
};

} // namespace

// In a root byte the low digit is the letter, 1 for C to 7 for B, and the high digit the
// accidental: 2 flat, 3 natural, 4 sharp. So 0x34 is F (5), 0x24 one semitone lower (4) and 0x44
// one higher (6). A low digit of 8 names no letter and gives 0, the same answer as C.
TEST(ChordEvent, RootBytesAndPacking) {
  EXPECT_EQ(RootBytePitchClass(0x34), 5);
  EXPECT_EQ(RootBytePitchClass(0x24), 4) << "F flat";
  EXPECT_EQ(RootBytePitchClass(0x44), 6);
  EXPECT_EQ(RootBytePitchClass(0x38), 0) << "no letter";
  const std::uint8_t g7[] = {0x7F, 0x43, 0x7B, 0x01, 0x35, 19, 0x7F, 0x7F};
  // From the top byte down: pitch class 7, type 19 (0x13), then 0x7F twice.
  EXPECT_EQ(PackChordCode(g7), 0x07137F7Fu);
  // One byte short of the eight a chord event needs.
  const std::uint8_t short7[] = {0x7F, 0x43, 0x7B, 0x01, 0x35, 19, 0x7F};
  EXPECT_FALSE(IsChordEventData(short7, sizeof short7));
  // Differs from the G7 above in its fourth byte alone, which is enough to refuse it.
  const std::uint8_t other[] = {0x7F, 0x43, 0x7B, 0x02, 0x35, 19, 0x7F, 0x7F};
  EXPECT_FALSE(IsChordEventData(other, sizeof other));
  const std::uint8_t big[] = {0x7F, 0x43, 0x7B, 0x01, 0x31, 40, 0x7F, 0x7F};
  // With root C, a type of 34 packs to the very code that stands for no chord.
  EXPECT_EQ(PackChordCode(big), kNoChordCode) << "types from 35 become 34";
}

TEST_F(DocumentTest, ChordLookupsOfTheMasterTrack) {
  const DWORD block = song.AddBlock(0, 4 * kBar);
  song.AddNote(block, 0, 60, 960);
  song.AddNote(block, 3 * kBar, 60, 960);
  AddChord(1920, 0x35, 19);
  doc->ReadChordEvents();
  CAutoAccompDocument::ChordAt at;
  ASSERT_TRUE(doc->GetChordAt(0, at));
  // Before the first chord the lookup still succeeds: it answers with a stretch from 0 that
  // carries the no-chord code and ends where the first chord starts.
  EXPECT_EQ(at.start, 0);
  EXPECT_EQ(at.code, kNoChordCode);
  EXPECT_EQ(at.nextStart, 1920);
  EXPECT_EQ(at.nextCode, 0x07137F7Fu);
  ASSERT_TRUE(doc->GetChordAt(1920, at));
  EXPECT_EQ(at.start, 1920);
  // A chord holds from its own start tick. The last one runs to the song end and names itself as
  // the next chord, so callers get a usable nextCode there too.
  EXPECT_EQ(at.nextStart, doc->GetEditor().GetSongEnd());
  EXPECT_EQ(at.nextCode, at.code);

  CAaBase lookup;
  lookup.Attach(&doc->GetEditor());
  AddChord(0, 0x31, 0);
  AddChord(3840, 0x34, 0);
  // These two chords were added after Attach and out of time order. InitEvent reads the song
  // again, and the lookups then go by time: tick 100 falls between the chords at 0 and 1920.
  lookup.InitEvent();
  CAaBase::ChordAt chord;
  ASSERT_TRUE(lookup.GetChord(100, &chord));
  EXPECT_EQ(chord.start, 0);
  EXPECT_EQ(chord.code, 0x00007F7Fu);
  EXPECT_EQ(chord.nextStart, 1920);
  ASSERT_TRUE(lookup.GetChord(3840, &chord));
  EXPECT_EQ(chord.start, 3840);
  EXPECT_EQ(chord.code, 0x05007F7Fu);
  EXPECT_EQ(chord.nextCode, chord.code);

  CAutoAccompDocument::FoundChord found;
  // The chord at tick 0 lies on the lower bound, so it does not count.
  EXPECT_FALSE(doc->FindChordEvent(0, 100, found)) << "the bounds are exclusive";
  // The chords at 1920 and 3840 both lie inside.
  EXPECT_TRUE(doc->FindChordEvent(0, 4000, found));
  EXPECT_EQ(found.root, 0x34) << "the last one wins";
}

TEST_F(DocumentTest, SongKeyFromKeySignaturesOrTheChordOverTheMelody) {
  const DWORD block = song.AddBlock(0, 8 * kBar);
  song.AddNote(block, 0, 60, 960);
  song.AddNote(block, 4 * kBar, 60, 960);
  song.SelectMelody({block});
  // The document's editor keeps its own selection, apart from the one SelectMelody sets on the
  // song's editor, so the melody has to be copied over.
  doc->GetEditor().GetSelBlockList() = song.editor.GetSelBlockList();
  doc->DetectSongKey();
  EXPECT_EQ(doc->GetSongKey().sharpsOrFlats, 0) << "nothing to go by: C major";
  AddChord(kBar, 0x36, 8);  // A minor over the melody
  doc->DetectSongKey();
  EXPECT_EQ(doc->GetSongKey().sharpsOrFlats, 0) << "A minor has no accidentals";
  EXPECT_EQ(doc->GetSongKey().minor, 1);
  song.AddKeySignature(0, 1, false);
  song.AddKeySignature(kBar, 2, false);
  song.AddKeySignature(4 * kBar, 3, false);
  // Key signatures now outweigh the A minor chord, which is still there. The one at tick 3840,
  // measure 2 beat 1, counts; the one at 15360 comes too late.
  doc->DetectSongKey();
  EXPECT_EQ(doc->GetSongKey().sharpsOrFlats, 2) << "the last key up to measure 2, beat 1";
}

TEST(CAutoAccompDocument, KeySignatureOfATonic) {
  // Sharps are positive and flats negative. A minor key shares the signature of the major key
  // three semitones up: E minor (4) takes that of G (7), D minor (2) that of F (5).
  EXPECT_EQ(KeySignatureOfTonic(7, false), 1);
  EXPECT_EQ(KeySignatureOfTonic(5, false), -1);
  EXPECT_EQ(KeySignatureOfTonic(4, true), 1);
  EXPECT_EQ(KeySignatureOfTonic(2, true), -1);
}

TEST_F(DocumentTest, ArrangedChordsAreWrittenFoundAndUndoneAsOne) {
  const DWORD block = song.AddBlock(0, 8 * kBar);
  static constexpr int kPhrase[4][4] = {{60, 64, 67, 64}, {65, 69, 72, 69}, {67, 71, 74, 71}, {72, 67, 64, 60}};
  for (int m = 0; m < 8; ++m)
    for (int q = 0; q < 4; ++q) song.AddNote(block, m * kBar + q * 960, kPhrase[m % 4][q], 900);
  CEditor& editor = doc->GetEditor();
  editor.GetSelBlockList() = {{song.melodyTrack, block}};
  AA_INFO options;
  options.values[AA_INFO::kDetectionMode] = 2;
  CAaEngine engine(&editor, &options);
  arrangertest::FakeJobPanel panel;
  CAAJobWnd window;
  window.Start(&panel, &engine, nullptr);
  ASSERT_TRUE(window.Create());
  // Zero means the job ended well in time. The spans are read after this, when the job thread is
  // done with them.
  ASSERT_EQ(window.Wait(10000), 0);
  window.Finish();
  const std::vector<CAaChdSpan*>* spans = nullptr;
  ASSERT_TRUE(engine.GetSelectBoxPtrList(&spans));
  const std::vector<ChordToWrite> expected = ChordsOfSpans(editor, *spans);
  ASSERT_FALSE(expected.empty());

  AddChord(0, 0x31, 0);  // the key chord seed
  CAaBase seeded;
  seeded.Attach(&editor);
  ASSERT_EQ(seeded.Entries().size(), 1u);
  // The seed's event id lets WriteChords replace this one chord. Without it the seed would count
  // as a chord already in the range, and those are kept.
  const DWORD seed = seeded.Entries()[0].eventId;

  // Counted after the seed is added, so the undo further down takes back the writing and leaves
  // the seed's own insertion alone.
  const std::size_t steps = song.doc.UndoStepCount();
  ASSERT_TRUE(doc->BeginEdit(L"Chord writing"));
  const int written = WriteChords(editor, *spans, 0, 8 * kBar, seed);
  doc->EndEdit();
  EXPECT_EQ(written, static_cast<int>(expected.size()));
  EXPECT_EQ(song.doc.UndoStepCount(), steps + 1);

  CAaBase lookup;
  lookup.Attach(&editor);
  ASSERT_EQ(lookup.Entries().size(), expected.size()) << "the seed made way";
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    CAaBase::ChordAt at;
    ASSERT_TRUE(lookup.GetChord(expected[i].tick, &at));
    EXPECT_EQ(at.start, expected[i].tick);
    // The top byte of the code is the pitch class and the next one the type, so the root byte has
    // to be converted before comparing.
    EXPECT_EQ(at.code >> 24, static_cast<std::uint32_t>(RootBytePitchClass(expected[i].rootByte)));
    EXPECT_EQ((at.code >> 16) & 0xFF, static_cast<std::uint32_t>(expected[i].type));
    if (i > 0) {
      EXPECT_FALSE(expected[i].rootByte == expected[i - 1].rootByte && expected[i].type == expected[i - 1].type)
          << "a repeat of the chord before is not written";
    }
  }

  ASSERT_TRUE(doc->BeginEdit(L"Again"));
  EXPECT_EQ(WriteChords(editor, *spans, 0, 8 * kBar), 0) << "chords in the range stay";
  doc->EndEdit();

  ASSERT_EQ(song.song->MPUndo(FALSE), S_OK);
  // The lookup still lists the chords from before the undo and has to read the song again.
  lookup.InitEvent();
  ASSERT_EQ(lookup.Entries().size(), 1u) << "one undo removes every written chord";
  CAaBase::ChordAt back;
  ASSERT_TRUE(lookup.GetChord(0, &back));
  EXPECT_EQ(back.start, 0);
  EXPECT_EQ(back.code, 0x00007F7Fu) << "and brings the seed back";
}

TEST_F(DocumentTest, PortsAndTransportThroughThePlayer) {
  DWORD application = 0, songPorts = 0;
  ASSERT_TRUE(doc->GetPortCounts(application, songPorts));
  std::string name = "unchanged";
  DWORD id = 77;
  // Success does not mean a name was found: past the last port the outputs keep what the caller
  // put in them, so callers should fill them in beforehand.
  EXPECT_TRUE(doc->GetPortName(songPorts + 5, name, id, 0)) << "past the end still succeeds";
  EXPECT_EQ(name, "unchanged");
  EXPECT_EQ(id, 77u);
  EXPECT_FALSE(doc->IsPlaying());
  DWORD tpq = 0;
  EXPECT_TRUE(doc->GetTicksPerQuarter(tpq));
  EXPECT_EQ(tpq, 960u);
  // A sample time gives 0 here, while music time is already in ticks and passes through unchanged.
  EXPECT_EQ(doc->ToTicks(MPTIME_SAMPLES, 100), 0);
  EXPECT_EQ(doc->ToTicks(MPTIME_MUSIC, 100), 100);
}

TEST(CAutoAccompDocument, WithoutAPlayerEveryServiceFails) {
  com::ComPtr<CAutoAccompDocument> doc = com::MakeObject<CAutoAccompDocument>();
  DWORD tpq = 0;
  // The exception among the calls below: it succeeds without a player and answers a default of
  // 480, not the 960 of a connected song.
  EXPECT_TRUE(doc->GetTicksPerQuarter(tpq));
  EXPECT_EQ(tpq, 480u);
  EXPECT_FALSE(doc->BeginEdit(L"x"));
  EXPECT_FALSE(doc->IsPlaying());
  CAutoAccompDocument::ChordAt at;
  EXPECT_FALSE(doc->GetChordAt(0, at));
  DWORD count = 5;
  EXPECT_FALSE(doc->CountSelectedBlocks(count));
  doc->DetectSongKey();
  EXPECT_EQ(doc->GetSongKey().sharpsOrFlats, 0);
}

namespace {

/// The host's output, recording what it is given.
class RecordingOutput final : public com::ComObject<IMPAsyncOutput> {
 public:
  // Copies the event, so it can be examined after the caller's own is gone. Entry i of modes
  // belongs to entry i of sent.
  HRESULT MPOutput(tagMPEVENT* event, _MPASYNC_MODE mode) override {
    sent.push_back(*event);
    modes.push_back(mode);
    return S_OK;
  }
  std::vector<tagMPEVENT> sent;
  std::vector<_MPASYNC_MODE> modes;
};

} // namespace

TEST(CAutoAccompDocument, EventsGoOutThroughTheHostsOutput) {
  ArrangerSong song;
  com::ComPtr<RecordingOutput> output = com::MakeObject<RecordingOutput>();
  com::ComPtr<CAutoAccompDocument> doc = com::MakeObject<CAutoAccompDocument>();
  DWORD flags = 0;
  ASSERT_EQ(doc->MPConnect(song.manager.GetUnknown(), output.Get(), MPMODE_PLAY, 0, &flags), S_OK);
  tagMPEVENT note{};
  note.eStatus = MPNOTE_ON;
  note.dwCh = 9;
  note.dwPortID = 3;
  note.byPost1 = 60;
  ASSERT_TRUE(doc->SendEvent(note, MPSENDTOPORT));
  ASSERT_EQ(output->sent.size(), 1u);
  EXPECT_EQ(output->sent[0].dwPortID, 3u) << "no accompaniment track plays the channel";
  EXPECT_EQ(output->modes[0], MPSENDTOPORT);
  EXPECT_EQ(doc->GetEditor().GetPortName(0), "NONE");
  EXPECT_EQ(doc->GetEditor().GetPortName(0xFFFF), "NONE");
  doc->MPDisconnect();
  // The test still holds the output, but the document no longer sends to it once disconnected.
  EXPECT_FALSE(doc->SendEvent(note, MPSENDTOPORT));
}

TEST(CAutoAccompDocument, OneArrangerOfTheUserIsConnectedAtATime) {
  ArrangerSong song;
  DWORD flags = 0;
  com::ComPtr<CAutoAccompDocument> first = com::MakeObject<CAutoAccompDocument>();
  com::ComPtr<CAutoAccompDocument> second = com::MakeObject<CAutoAccompDocument>();
  ASSERT_EQ(first->MPConnect(song.manager.GetUnknown(), nullptr, MPMODE_PLAY, 0, &flags), S_OK);
  EXPECT_EQ(second->MPConnect(song.manager.GetUnknown(), nullptr, MPMODE_PLAY, 0, &flags), E_FAIL);
  EXPECT_FALSE(second->IsConnected()) << "a refused arranger is left unconnected";

  // Disconnecting keeps the name: the first may connect again, the second still may not.
  ASSERT_EQ(first->MPDisconnect(), S_OK);
  EXPECT_EQ(second->MPConnect(song.manager.GetUnknown(), nullptr, MPMODE_PLAY, 0, &flags), E_FAIL);
  ASSERT_EQ(first->MPConnect(song.manager.GetUnknown(), nullptr, MPMODE_PLAY, 0, &flags), S_OK);
  ASSERT_EQ(first->MPDisconnect(), S_OK);

  // This drops the sole reference the test holds, which destroys the document. Were another
  // reference left, the name would stay taken and the connection below would fail.
  first = nullptr;  // the name goes with the document
  EXPECT_EQ(second->MPConnect(song.manager.GetUnknown(), nullptr, MPMODE_PLAY, 0, &flags), S_OK);
  second->MPDisconnect();
}
