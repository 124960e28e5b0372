// The style block: its live output with the controller cache and send filter, the chase, the
// copy, and its stored form.
#include "platform/archive/CArchive.h"
#include "platform/archive/CArchiveException.h"
#include "platform/archive/MemoryBytes.h"
#include "player/tests/PlayerEvents.h"
#include "plugins/arranger/styles/CStyleBlk.h"
#include "plugins/arranger/styles/CStyleFile.h"
#include "plugins/arranger/tests/FakeBlockHost.h"
#include "plugins/arranger/tests/RecordingEventList.h"

#include <gtest/gtest.h>

namespace {

using namespace arranger;
using namespace arrangertest;

// Drives a style block through its public calls and reads the result from two places: the
// RecordingEventList sink, and the FakeBlockHost, which records tracked notes and immediately sent
// events. The host also plays the surroundings, since tests switch its parts, chords and
// arrangement to steer what the block lets out. The controller cache is static to CStyleBlk and so
// outlives a single block or test, which is why the fixture resets it before each test. Later
// tests load a real section through PopBlock, then chase, copy or store it.
const std::string kPopStyle = std::string(ZOLM_BIN_DIR) + "/arranger/Style/Vusk/vusk-pop-44.stx";
constexpr DWORD kPorts[16] = {7, 0, 0, 0, 0, 0, 0, 0, 7, 7, 7, 7, 7, 7, 7, 7};

/// A block of "Main A" of our 4/4 style over [top, top + 8 measures).
std::unique_ptr<CStyleBlk> PopBlock(FakeBlockHost* host, DWORD top = 0) {
  // The reader is local and gone once PopBlock returns, while the tests go on using the block, so
  // the block has to hold what it needs by then.
  CStyleFile file;
  // EXPECT rather than ASSERT, because the ASSERT macros return without a value and this helper
  // returns a pointer.
  EXPECT_TRUE(file.Load(kPopStyle, 960)) << file.GetError();
  DWORD tracks[16] = {};
  for (int channel = 8; channel < 16; ++channel) tracks[channel] = 17 + channel;
  auto block = std::make_unique<CStyleBlk>(host);
  // A 4/4 measure at resolution 960 is 4 * 960 = 3840 ticks, so the block ends at top + 30720.
  EXPECT_TRUE(block->LoadSection(&file, 0, top, top + 8 * 3840, 960, tracks, kPorts, 1.0));
  return block;
}

tagMPEVENT Control(DWORD channel, BYTE controller, BYTE value, LONGLONG time = 0) {
  tagMPEVENT event = player::testing::ShortPlayerEvent(MPCNTRL_CHNG, 0, channel, controller, value);
  event.rtTime = time;
  return event;
}

tagMPEVENT Note(DWORD channel, BYTE key) {
  return player::testing::ShortPlayerEvent(MPNOTE_ON, 0, channel, key, 100);
}

class StyleBlock : public testing::Test {
 protected:
  // Blocks share this cache, so a volume sent in one test could otherwise suppress the same volume
  // in the next.
  void SetUp() override { CStyleBlk::ResetControllerCache(); }
  FakeBlockHost host;
  RecordingEventList sink;
};

TEST_F(StyleBlock, RepeatedVolumeIsLeftOutUntilTheCacheIsReset) {
  CStyleBlk first(&host), second(&host);
  first.Output(&sink, Control(10, 7, 100, 0));
  // A different block at a later tick sends the same value on the same channel. It is dropped,
  // which shows that the cache is shared between blocks and ignores the time.
  second.Output(&sink, Control(10, 7, 100, 3840));
  EXPECT_EQ(sink.events.size(), 1u);
  CStyleBlk::ResetControllerCache();
  second.Output(&sink, Control(10, 7, 100, 3840));
  ASSERT_EQ(sink.events.size(), 2u);
  // Neither block was given tracks or ports here, so track 27 and port 7 for channel 10 come
  // through the host.
  EXPECT_EQ(sink.events[1].event.dwTrackID, 27u);
  EXPECT_EQ(sink.events[1].event.dwPortID, 7u);
}

TEST_F(StyleBlock, OutputFilterByChannelPartSwitchMuteAndArrangement) {
  CStyleBlk block(&host);
  block.Output(&sink, Control(0, 1, 20));  // no control change on channel 0
  block.Output(&sink, Note(0, 60));        // a note on channel 0 goes out
  EXPECT_EQ(sink.events.size(), 1u);

  host.partOn[11] = false; // the part's notes are only tracked
  block.Output(&sink, Note(11, 64));
  EXPECT_EQ(sink.events.size(), 1u);
  EXPECT_EQ(host.trackedNotes, (std::vector<std::pair<DWORD, BYTE>>{{11, 64}}));

  block.SetMute(11, 1); // muted and switched off: tracked, not sent
  block.Output(&sink, Note(11, 67));
  EXPECT_EQ(host.trackedNotes.size(), 2u);
  // With the part on again, the mute alone has to hold the note back: the sink still has just the
  // channel 0 note.
  host.partOn[11] = true;
  block.Output(&sink, Note(11, 67));
  EXPECT_EQ(sink.events.size(), 1u);

  host.arrangementPresent = false;
  // Channel 12 is neither muted nor switched off, so the missing arrangement is what stops this
  // note.
  block.Output(&sink, Note(12, 60));
  EXPECT_EQ(sink.events.size(), 1u);
}

TEST_F(StyleBlock, PlayStartResetsExpressionAndBendButNotAnExpressionOf127) {
  auto block = PopBlock(&host);
  block->Output(&sink, Control(11, 11, 127));
  // Clearing drops the set-up event, so what the sink holds afterwards was sent by OnPlayStart.
  sink.events.clear();
  block->OnPlayStart(0, &sink);
  // Expression already stands at 127, the value the reset would send, so nothing goes out.
  EXPECT_TRUE(sink.events.empty());
  block->Output(&sink, Control(11, 11, 90));
  tagMPEVENT bend{};
  bend.eStatus = MPPITCH_BEND;
  bend.dwCh = 12;
  bend.byPost2 = 70;
  block->Output(&sink, bend);
  sink.events.clear();
  block->OnPlayStart(100, &sink);
  ASSERT_EQ(sink.events.size(), 2u);
  // Expression comes first, raised from 90 to 127, and then the bend, brought from 70 back to the
  // centre value 64.
  EXPECT_EQ(sink.events[0].event.byPost2, 127);
  EXPECT_EQ(sink.events[1].event.eStatus, MPPITCH_BEND);
  EXPECT_EQ(sink.events[1].event.byPost2, 64);
}

TEST_F(StyleBlock, FollowsTheSongChordsOnEveryPart) {
  // The top byte of the second chord is 9, the pitch class of A counted from C = 0, and it is the
  // 9 that firstBass must end with.
  host.chords = {{0, 0x00000000u | 0x7F7F}, {3840, 0x09087F7Fu}}; // C, then A minor
  auto block = PopBlock(&host);
  host.firstBlock = block.get();
  block->Play(0, &sink, TRUE, TRUE);
  // The range ends at 7679, so the downbeat at 7680 cannot add a third entry to firstBass.
  block->Render(0, 2 * 3840 - 1, &sink, TRUE);
  block->Stop(2 * 3840, &sink);
  std::array<int, 16> notes{};
  for (const RecordedEvent& e : sink.events)
    if (e.event.eStatus == MPNOTE_ON) ++notes[e.event.dwCh];
  for (int channel = 8; channel < 16; ++channel) EXPECT_GT(notes[channel], 0) << channel;
  // The bass plays each measure's root first: C, then A.
  std::vector<int> firstBass;
  // The modulo by 3840 picks notes exactly on a downbeat, and the modulo by 12 removes the octave
  // so that only the pitch class is compared.
  for (const RecordedEvent& e : sink.events)
    if (e.event.eStatus == MPNOTE_ON && e.event.dwCh == 10 && e.event.rtTime % 3840 == 0) firstBass.push_back(e.event.byPost1 % 12);
  EXPECT_EQ(firstBass, (std::vector<int>{0, 9}));
}

TEST_F(StyleBlock, ChaseAcceptsTheEndTickAndNotOneAfter) {
  // The block covers 3840 to 9 * 3840 = 34560. A chase at 3839 or 34561 is refused, while one at
  // 34560 itself is accepted.
  auto block = PopBlock(&host, 3840);
  int channels[16] = {};
  channels[10] = 1;
  EXPECT_FALSE(block->Chase(3839, &sink, channels, MPCNTRL_CHNG | MPPROG_CHNG, nullptr));
  // No event list is passed here, and the chased events turn up in host.sentNow, stamped with the
  // chase tick.
  EXPECT_TRUE(block->Chase(9 * 3840, nullptr, channels, MPCNTRL_CHNG | MPPROG_CHNG, nullptr));
  EXPECT_EQ(host.sentNow.size(), 3u); // bank select, program and volume of the bass
  for (const tagMPEVENT& event : host.sentNow) EXPECT_EQ(event.rtTime, 9 * 3840);
  EXPECT_FALSE(block->Chase(9 * 3840 + 1, &sink, channels, MPCNTRL_CHNG, nullptr));
}

TEST_F(StyleBlock, CopyKeepsPortsAndTablesAndHasItsOwnMutes) {
  auto source = PopBlock(&host);
  CStyleBlk copy(&host);
  copy.CopyFrom(source.get(), 3840, 7680);
  EXPECT_EQ(copy.GetTimeTop(), 3840u);
  EXPECT_EQ(copy.GetPort(10), 7u);
  StylePartTable a, b;
  source->GetPartTable(10, &a);
  copy.GetPartTable(10, &b);
  EXPECT_EQ(a, b);
  EXPECT_EQ(copy.PatternList(10).size(), source->PatternList(10).size());
  copy.SetMute(10, 1);
  // The mute set on the copy must not reach the source, or silencing a part in one block would
  // silence it in the other.
  EXPECT_EQ(source->GetMute(10), 0);
}

// An archive over a sink stores, one over a source loads, and the same Serialize serves both. The
// archive is closed before the bytes are taken, so they are the finished stream.
std::vector<std::uint8_t> StyleBlockStore(CStyleBlk& block) {
  archive::MemorySink sink;
  CArchive ar(sink);
  block.Serialize(ar);
  ar.Close();
  return sink.Bytes();
}

TEST_F(StyleBlock, StoredLoadedAndStoredAgainGivesTheSameBytes) {
  auto block = PopBlock(&host);
  block->SetBlockId(38);
  block->SetMute(13, 1);
  const auto bytes = StyleBlockStore(*block);
  CStyleBlk loaded(&host);
  loaded.SetPorts(kPorts);
  archive::MemorySource source(bytes);
  CArchive in(source);
  loaded.Serialize(in);
  EXPECT_EQ(loaded.GetBlockId(), 38u);
  EXPECT_EQ(loaded.GetSectionName(), "Main A");
  EXPECT_EQ(loaded.GetMute(13), 1);
  EXPECT_EQ(loaded.GetTrack(10), 110u); // track IDs come from the editor, not the archive
  EXPECT_EQ(loaded.PatternList(10).size(), block->PatternList(10).size());
  // Comparing the whole stream also covers stored values that have no check of their own above.
  EXPECT_EQ(StyleBlockStore(loaded), bytes);
}

TEST_F(StyleBlock, StoredFormOfLongNamesAndEvents) {
  CStyleBlk block(&host);
  // A length of 300 does not fit in one byte, so the name is stored with the marker 0xFF and then
  // a 16-bit length, low byte first: 0x2C, 0x01.
  block.SetSectionName(std::string(300, 'x'));
  const auto bytes = StyleBlockStore(block);
  // block id, top, end, 16 mutes, meter 2 bytes, 2 clocks, tempo 3, two empty names, then the section name.
  const std::size_t at = 12 + 64 + 2 + 8 + 3 + 2;
  // The offset adds up to 91. Checking the size first keeps the indexing below inside the vector.
  ASSERT_GT(bytes.size(), at + 3);
  EXPECT_EQ(bytes[at], 0xFF);
  EXPECT_EQ(bytes[at + 1], 300 & 0xFF);
  EXPECT_EQ(bytes[at + 2], 300 >> 8);

  // A truncated archive throws and a count larger than the stream is refused before reading.
  auto truncated = StyleBlockStore(*PopBlock(&host));
  truncated.resize(truncated.size() - 5);
  CStyleBlk loaded(&host);
  archive::MemorySource source(truncated);
  CArchive in(source);
  EXPECT_THROW(loaded.Serialize(in), CArchiveException);
}

} // namespace
