// Live accompaniment through the real player: a default song with the chords C, Am, F, G7 one
// per measure, tracks 25 to 32 claimed for the parts, a "Main A" block of our 4/4 style laid
// over 8 measures, and the player's event windows played into a recording list. A counting
// operator new shows that the windows allocate nothing.
#include "platform/com/ComObject.h"
#include "platform/com/ComPtr.h"
#include "platform/storage/MemoryStream.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/WideText.h"
#include "player/ProjectValues.h"
#include "platform/com/SafeArray.h"
#include "pluginhost/NotifyForwarder.h"
#include "plugins/arranger/document/CAutoAccompDocument.h"
#include "plugins/arranger/styles/CStyleFile.h"
#include "plugins/arranger/tests/ArrangerSong.h"
#include "plugins/arranger/tests/LaidStyle.h"
#include "plugins/arranger/tests/PlayerPasses.h"
#include "plugins/arranger/tests/RecordingEventList.h"

#include "platform/sys/tests/CountingNew.h"

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

namespace {

using namespace arranger;
using arrangertest::ArrangerSong;
using arrangertest::PlayPass;
using arrangertest::PlayStart;
using arrangertest::PlayStop;
using arrangertest::PlayThrough;
using arrangertest::RecordingEventList;

// Ticks of one 4/4 measure: four quarters of 960 ticks, the resolution the style file is loaded
// with below.
constexpr DWORD kBar = 3840;
// Pitch classes counted from C = 0, indexed by measure modulo 4. They must stay in step with the
// roots and types the fixture writes, or the bass check on channel 10 compares with the wrong
// chord.
constexpr int kChordRoots[4] = {0, 9, 5, 7}; // C, Am, F, G7

class Accompaniment : public testing::Test {
 protected:
  Accompaniment() {
    DWORD flags = 0;
    // The fixture connects without an output (the null second argument), so events reach a test
    // only through the event list handed to each window.
    EXPECT_EQ(doc->MPConnect(song.manager.GetUnknown(), nullptr, MPMODE_PLAY, 0, &flags), S_OK);
    song.doc.AddObserver(&forwarder);
    const BYTE roots[4] = {0x31, 0x36, 0x34, 0x35};
    const int types[4] = {0, 8, 0, 19};
    // The four chords are written twice, one meta event at each bar line: measure 5 (index 4) sits
    // at tick 15360 and takes entry 0 again.
    for (int measure = 0; measure < 8; ++measure) {
      const auto data = ChordEventData(roots[measure % 4], types[measure % 4]);
      song.AddMeta(measure * kBar, std::vector<BYTE>(data.begin(), data.end()));
    }
    // Read only after the last insert, so that the document's chords cover all eight measures.
    doc->ReadChordEvents();
  }
  // The song outlives the forwarder, as members are destroyed in reverse order. An observer left
  // registered would be a dangling pointer while the song is torn down.
  ~Accompaniment() override {
    song.doc.RemoveObserver(&forwarder);
    doc->MPDisconnect();
  }

  /// Lays "Main A" of our 4/4 style over measures 1 to 8 in one edit step.
  CStyleBlk* LayMainA() {
    CStyleBlk* block = arrangertest::LayStyleSection(*doc, 0, 0, 8 * kBar);
    EXPECT_TRUE(block);
    return block;
  }

  /// Plays 8 measures in windows of `window` ticks.
  RecordingEventList PlayWindows(DWORD window = 480) {
    // Room for the events is taken up front; with the default window the 30720 ticks are played in
    // 64 windows.
    RecordingEventList sink;
    sink.events.reserve(20000);
    PlayThrough(*doc, sink, 0, 8 * kBar, window);
    return sink;
  }

  // Must stay ahead of the forwarder, whose initializer takes the address of this song's manager.
  ArrangerSong song;
  pluginhost::NotifyForwarder forwarder{&song.manager};
  com::ComPtr<CAutoAccompDocument> doc = com::MakeObject<CAutoAccompDocument>();
};

TEST_F(Accompaniment, SetUpNamesTracks25To32AndPublishesTheChannelMap) {
  ASSERT_TRUE(doc->SetUpAccompTracks());
  // Channels count from 0 here, while track numbers count from 1: channel 8 belongs to track 25
  // and channel 15 to track 32, hence the 17 added below.
  for (DWORD channel = 8; channel < 16; ++channel) {
    const DWORD track = doc->GetEditor().GetChTrk(channel);
    ASSERT_NE(track, 0u) << channel;
    _MPTRACKINFO info{};
    DWORD id = 0, cursor = 0;
    std::string name;
    // Held for the whole walk, so that the track list can't change between the first and the next
    // call. It is released at the end of each channel's round.
    SharedSongLock lock(doc->GetEditor().GetSongData());
    for (int ok = doc->GetEditor().GetFirstTrk(&id, &info, &cursor, 0x1000001F); ok && id;
         ok = doc->GetEditor().GetNextTrk(&id, &info, &cursor, 0x1000001F)) {
      if (id == track) {
        name = info.pszName ? com::ToUtf8(info.pszName) : "";
        EXPECT_EQ(info.dwTrackNumber, channel + 17);
      }
      // Each track visited hands over its own name string, not just the one searched for, so it is
      // freed on every step and only after the copy to UTF-8 above. CoTaskMemFree accepts null.
      CoTaskMemFree(info.pszName);
    }
    EXPECT_EQ(name, PartName(channel));
  }
  VARIANT map{};
  ASSERT_EQ(ReadProjectValue(doc->GetEditor().GetParameters(), kChannelMapKey, map), S_OK);
  ASSERT_EQ(map.vt, VT_ARRAY | VT_UI1);
  void* data = nullptr;
  ASSERT_EQ(SafeArrayAccessData(map.parray, &data), S_OK);
  const auto* bytes = static_cast<const BYTE*>(data);
  // The map has one byte per track from 17 up. Tracks 17 to 24 hold 0, the others their channel
  // counted from 1: track 25 is byte 8 with the value 9, for channel 8.
  for (int n = 17; n <= 32; ++n) EXPECT_EQ(bytes[n - 17], n >= 25 ? n - 16 : 0) << n;
  SafeArrayUnaccessData(map.parray);
}

TEST_F(Accompaniment, WindowsPlayEveryPartOnItsTrackFollowingTheChords) {
  ASSERT_TRUE(doc->SetUpAccompTracks());
  CStyleBlk* block = LayMainA();
  const RecordingEventList sink = PlayWindows();
  std::array<int, 16> notes{};
  for (const auto& e : sink.events) {
    if (e.event.eStatus != MPNOTE_ON) continue;
    const DWORD channel = e.event.dwCh;
    ASSERT_GE(channel, 8u);
    ++notes[channel];
    EXPECT_EQ(e.event.dwTrackID, doc->GetEditor().GetChTrk(channel));
    StylePartTable table;
    block->GetPartTable(static_cast<int>(channel), &table);
    // A note moved to fit the chord must still lie within the limits its part sets, both ends
    // included.
    EXPECT_GE(e.event.byPost1, table.lowLimit);
    EXPECT_LE(e.event.byPost1, table.highLimit);
    // Notes of channel 10 that fall exactly on a bar line must be the chord's root. At tick 3840
    // the index is 1, so the key modulo 12 must be 9, as with key 45.
    if (channel == 10 && e.event.rtTime % kBar == 0) {
      EXPECT_EQ(e.event.byPost1 % 12, kChordRoots[(e.event.rtTime / kBar) % 4]) << e.event.rtTime;
    }
  }
  // Also keeps the loop above from passing on an empty recording.
  for (DWORD channel = 8; channel < 16; ++channel) EXPECT_GT(notes[channel], 0) << channel;
}

TEST_F(Accompaniment, MutedPartAndNoArrangementSendNoNotes) {
  ASSERT_TRUE(doc->SetUpAccompTracks());
  CStyleBlk* block = LayMainA();
  block->SetMute(10, 1);
  // Looping over the data member itself keeps the returned list alive until the loop ends. A
  // function returning a reference into the temporary would not give that guarantee.
  for (const auto& e : PlayWindows().events) EXPECT_FALSE(e.event.eStatus == MPNOTE_ON && e.event.dwCh == 10);
  doc->SetArrangementPresent(false);
  EXPECT_TRUE(PlayWindows().events.empty());
}

TEST_F(Accompaniment, ARequestedResendSendsTheStateInForceAtTheNextWindow) {
  ASSERT_TRUE(doc->SetUpAccompTracks());
  LayMainA();
  RecordingEventList sink;
  auto play = [&](DWORD from) { PlayPass(*doc, sink, from, from + 480, arranger::kWindowRange); };
  // Searches everything recorded so far, as the list is not cleared between windows; a result
  // therefore belongs to one window only if no other has sent controls at that tick.
  auto controlsAt = [&](DWORD time) {
    std::vector<tagMPEVENT> found;
    for (const auto& e : sink.events)
      if (e.event.eStatus == MPCNTRL_CHNG && e.event.rtTime == time) found.push_back(e.event);
    return found;
  };
  PlayStart(*doc, sink, 0);
  play(0);
  std::array<int, 16> volumesAtStart{};
  for (const tagMPEVENT& e : controlsAt(0))
    if (e.byPost1 == 7) ++volumesAtStart[e.dwCh];
  for (DWORD channel = 8; channel < 16; ++channel) EXPECT_EQ(volumesAtStart[channel], 1) << channel;

  // Three windows, from 480 up to 1920. Tick 1920 itself belongs to the next one, so the check
  // below proves that whatever appears there later comes from the request.
  for (DWORD from = 480; from < 4 * 480; from += 480) play(from);
  EXPECT_TRUE(controlsAt(4 * 480).empty());
  // One flag per controller number; only number 7, the volume, is set.
  BYTE volumeOnly[128] = {};
  volumeOnly[7] = 1;
  doc->GetEditor().Resend().Request(10, 1, MPCNTRL_CHNG, volumeOnly);
  play(4 * 480);
  const auto chased = controlsAt(4 * 480);
  // Without this an empty answer would pass the loop below.
  ASSERT_FALSE(chased.empty());
  for (const tagMPEVENT& e : chased) {
    EXPECT_EQ(e.dwCh, 10u);
    EXPECT_EQ(e.byPost1, 7);
  }
  EXPECT_FALSE(doc->GetEditor().Resend().IsPending()) << "the window took the request";
  PlayStop(*doc, sink, 5 * 480);
}

namespace {

/// The host's output, recording what it is given.
class RecordingOutput final : public com::ComObject<IMPAsyncOutput> {
 public:
  HRESULT MPOutput(tagMPEVENT* event, _MPASYNC_MODE) override {
    // Copies the structure alone. Its data pointer still refers to the sender's memory, so tests
    // should read only the plain fields.
    sent.push_back(*event);
    return S_OK;
  }
  std::vector<tagMPEVENT> sent;
};

} // namespace

TEST_F(Accompaniment, AChaseWithoutAnEventListSendsTheAskedStateAtOnce) {
  com::ComPtr<RecordingOutput> output = com::MakeObject<RecordingOutput>();
  // The fixture's connection has no output, so it is closed and opened again with the recording
  // one.
  doc->MPDisconnect();
  DWORD flags = 0;
  ASSERT_EQ(doc->MPConnect(song.manager.GetUnknown(), output.Get(), MPMODE_PLAY, 0, &flags), S_OK);
  ASSERT_TRUE(doc->SetUpAccompTracks());
  EXPECT_FALSE(doc->ChaseAtSongPos(ResendState{})) << "no block covers the song position";
  LayMainA();
  EXPECT_TRUE(doc->ChaseAtSongPos(ResendState{}));

  ResendState state;
  state.channels[10] = 1;
  state.kinds = MPCNTRL_CHNG | MPPROG_CHNG;
  state.controllers.fill(1);
  state.controllers[7] = 0;
  // The null event list is what sends the state to the output. Tick 7680, the start of measure 3,
  // lies inside the laid block.
  ASSERT_TRUE(doc->GetStyles().ChaseStyles(2 * kBar, nullptr, true, state));
  ASSERT_FALSE(output->sent.empty());
  bool program = false;
  for (const tagMPEVENT& e : output->sent) {
    EXPECT_EQ(e.dwCh, 10u);
    EXPECT_EQ(e.dwPortID, doc->GetEditor().GetChPort(10));
    EXPECT_FALSE(e.eStatus == MPCNTRL_CHNG && e.byPost1 == 7) << "the volume was not asked for";
    program = program || e.eStatus == MPPROG_CHNG;
  }
  EXPECT_TRUE(program);
}

TEST_F(Accompaniment, AReopenedSongPlaysItsArrangementAgain) {
  ASSERT_TRUE(doc->SetUpAccompTracks());
  CStyleBlk* laid = LayMainA();
  // Taken now because the block is removed before the comparison.
  const DWORD id = laid->GetBlockId();
  com::ComPtr<IStream> stream;
  ASSERT_EQ(storage::CreateMemoryStream(stream.Put()), S_OK);
  ASSERT_EQ(doc->Save(stream.Get(), TRUE), S_OK);
  std::vector<std::uint8_t> bytes;
  ASSERT_EQ(storage::ReadWholeStream(stream.Get(), bytes), S_OK);
  ULONGLONG size = 0;
  ASSERT_EQ(doc->GetSizeMax(&size), S_OK);
  // The interface asks only for an upper bound; this test demands the exact size.
  EXPECT_EQ(size, bytes.size());

  // The same document loads it afresh: the arrangement is back and plays.
  doc->GetStyles().RemoveStyle();
  // Forgetting the tracks makes the later check on channel 10 prove that loading restored them.
  doc->GetEditor().ClearChTrks();
  com::ComPtr<IStream> copy;
  ASSERT_EQ(storage::CreateMemoryStream(bytes, copy.Put()), S_OK);
  ASSERT_EQ(doc->Load(copy.Get()), S_OK);
  ASSERT_EQ(doc->GetStyles().Size(), 1);
  const CStyleBlk* loaded = doc->GetStyles().At(0);
  EXPECT_EQ(loaded->GetBlockId(), id);
  EXPECT_TRUE(loaded->IsShown());
  EXPECT_EQ(loaded->GetTimeEnd(), 8 * kBar);
  EXPECT_EQ(doc->GetStyles().FindById(id), loaded);
  EXPECT_EQ(doc->GetEditor().GetChTrk(10), doc->GetEditor().FindTrkNo(27));
  EXPECT_TRUE(doc->IsArrangementPresent());
  EXPECT_FALSE(PlayWindows().NoteOns().empty());

  // A stream cut inside the editor's part changes nothing; one without it keeps the blocks.
  const std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 40);
  com::ComPtr<IStream> part;
  ASSERT_EQ(storage::CreateMemoryStream(cut, part.Put()), S_OK);
  EXPECT_EQ(doc->Load(part.Get()), E_FAIL);
  // Comparing addresses shows that the block object itself survived, not that an equal one
  // replaced it.
  EXPECT_EQ(doc->GetStyles().At(0), loaded);
  const std::vector<std::uint8_t> settingsOnly(bytes.begin(), bytes.begin() + 28);
  com::ComPtr<IStream> old;
  ASSERT_EQ(storage::CreateMemoryStream(settingsOnly, old.Put()), S_OK);
  ASSERT_EQ(doc->Load(old.Get()), S_OK);
  EXPECT_EQ(doc->GetStyles().At(0), loaded);
}

TEST_F(Accompaniment, ThreeHundredWindowsAllocateNothing) {
  ASSERT_TRUE(doc->SetUpAccompTracks());
  LayMainA();
  RecordingEventList sink;
  // Reserved before counting starts, since growth of this list would be counted too.
  sink.events.reserve(100000);
  sys::test::g_allocationCount = 0;
  sys::test::g_countAllocations = true;
  // 30000 ticks, just short of the block's end at 30720, so all 300 windows fall inside the
  // arrangement.
  PlayThrough(*doc, sink, 0, 300 * 100, 100);
  // Switched off before the checks, which may allocate themselves.
  sys::test::g_countAllocations = false;
  EXPECT_EQ(sys::test::g_allocationCount.load(), 0);
  EXPECT_GT(sink.NoteOns().size(), 100u);
}

TEST_F(Accompaniment, WindowsPlayWhileTheUserInterfaceAddsMovesAndRemovesBlocks) {
  ASSERT_TRUE(doc->SetUpAccompTracks());
  LayMainA();
  CStyleFile file;
  ASSERT_TRUE(file.Load(arrangertest::PopStylePath(), 960));
  std::atomic<bool> done{false};
  std::thread playback([&] {
    RecordingEventList sink;
    sink.events.reserve(1 << 16);
    while (!done) {
      PlayThrough(*doc, sink, 0, 8 * kBar, 100);
      // Clearing keeps the capacity, so the list starts each refill without a new allocation.
      if (sink.events.size() > 60000) sink.events.clear();
    }
  });
  for (int round = 0; round < 50; ++round) {
    auto block = doc->NewStyle();
    ASSERT_TRUE(block->LoadSection(&file, 1, 2 * kBar, 4 * kBar, 960, nullptr, nullptr, 1.0));
    block->SetShown(true);
    // Kept before ownership moves to the document; it serves to find the block again by address.
    CStyleBlk* raw = block.get();
    doc->AddStyle(2 * kBar, std::move(block));
    doc->StyleMove(raw, 3 * kBar, 5 * kBar);
    // Removal hands ownership back, and the block is destroyed at the end of this round while the
    // other thread keeps playing.
    auto removed = doc->GetStyles().RemoveAt(doc->GetStyles().Find(raw));
    EXPECT_EQ(removed.get(), raw);
  }
  done = true;
  playback.join();
  EXPECT_EQ(doc->GetStyles().Size(), 1);
}

} // namespace
