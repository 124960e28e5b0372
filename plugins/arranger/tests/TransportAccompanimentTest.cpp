// Live accompaniment through the program's transport: the arranger's document connected to a
// song as its song plug-in, "Main A" laid over 8 measures, and the song played by CTransport
// into a recording device core. The core must hear the block's own notes once each, as long as
// the block renders them in one piece, and the same again after a stop and a new start. The
// style blocks' markers give the song its end, so the song stops by itself three measures after
// the arrangement's ending, as after any song's end.
#include "engine/transport/tests/TransportRig.h"
#include "platform/com/ComObject.h"
#include "platform/com/ComPtr.h"
#include "pluginhost/CPluginManager.h"
#include "pluginhost/CPluginTable.h"
#include "pluginhost/ManagerFactory.h"
#include "plugins/arranger/document/CAutoAccompDocument.h"
#include "plugins/arranger/tests/LaidStyle.h"
#include "plugins/arranger/styles/CStyleFile.h"
#include "plugins/arranger/tests/RecordingEventList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <ostream>
#include <vector>

namespace {

namespace tp = transport;
using arrangertest::RecordingEventList;

constexpr DWORD kBar = 3840;
constexpr DWORD kBlockEnd = 8 * kBar;
constexpr std::int64_t kHalfSecond = 5000000;

/// A note as it sounds: its start, channel, key and length in ticks.
struct Note {
  LONG tick;
  int channel;
  int key;
  LONG length;
  auto operator<=>(const Note&) const = default;
};
void PrintTo(const Note& n, std::ostream* out) {
  *out << n.key << "@" << n.tick << " ch" << n.channel << " for " << n.length;
}

/// Pairs each note-on with the next note-off of its channel and key; a note left sounding has
/// length -1. The notes come out in order of start, channel and key.
class NotePairing {
 public:
  void On(LONG tick, int channel, int key) {
    m_sounding[{channel, key}].push_back(m_notes.size());
    m_notes.push_back({tick, channel, key, -1});
  }
  void Off(LONG tick, int channel, int key) {
    auto& open = m_sounding[{channel, key}];
    if (open.empty()) return;
    m_notes[open.front()].length = tick - m_notes[open.front()].tick;
    open.pop_front();
  }
  std::vector<Note> Notes() {
    std::sort(m_notes.begin(), m_notes.end());
    return m_notes;
  }

 private:
  std::vector<Note> m_notes;
  std::map<std::pair<int, int>, std::deque<std::size_t>> m_sounding;
};

/// The block's notes rendered in one piece, as the fixture holds them.
std::vector<Note> FixtureNotes(arranger::CStyleBlk& block) {
  RecordingEventList sink;
  block.Play(0, &sink, TRUE, TRUE);
  block.Render(0, kBlockEnd - 1, &sink, TRUE);
  block.Stop(kBlockEnd - 1, &sink);
  NotePairing notes;
  for (const auto& recorded : sink.events) {
    const tagMPEVENT& e = recorded.event;
    const auto tick = static_cast<LONG>(e.rtTime);
    if (e.eStatus == MPNOTE_ON && e.byPost2 > 0)
      notes.On(tick, static_cast<int>(e.dwCh), e.byPost1);
    else if (e.eStatus == MPNOTE_ON || e.eStatus == MPNOTE_OFF)
      notes.Off(tick, static_cast<int>(e.dwCh), e.byPost1);
  }
  return notes.Notes();
}

/// The accompaniment's notes (channels 8 to 15) the core heard.
std::vector<Note> HeardNotes(tp::testing::RecordingCore& core) {
  std::lock_guard<std::recursive_mutex> hold(core.lock);
  NotePairing notes;
  for (const auto& r : core.records) {
    const BYTE status = r.Status();
    const int channel = status & 0x0F;
    const int key = core::Data1Of(r.event.message);
    if (channel < 8 || (status & 0xE0) != 0x80) continue;
    if ((status & 0xF0) == 0x90 && core::Data2Of(r.event.message) > 0)
      notes.On(r.event.time, channel, key);
    else
      notes.Off(r.event.time, channel, key);
  }
  return notes.Notes();
}

struct TransportAccompaniment : testing::Test {
  TransportAccompaniment() {
    DWORD queueFlags = 0;
    pluginhost::CPluginManager& manager = *rig.doc.PluginManager();
    connected = doc->MPConnect(manager.GetUnknown(), nullptr, MPMODE_PLAY, 0, &queueFlags) == S_OK;
    // The document joins the song's plug-ins as the host's loading does: a song stage
    // processing the windows it asked for.
    auto* entry = new pluginhost::CPluginTable(&manager);
    pluginhost::PluginTableInfo info;
    info.clsid = "{00000000-0000-0000-0000-000000000079}";
    info.type = tp::kStageSong;
    info.queueFlags = queueFlags;
    info.processing = com::ComPtr<IMPFormatSelect>(static_cast<IMPFormatSelect*>(doc.Get()));
    entry->SetInfo(info);
    manager.Plugins().AddTail(entry);
    // A melody note past the block keeps the song playing to its end.
    rig.Add(1, song::test::EventBuilder::Note(kBlockEnd + kBar, 60, 10));
  }
  ~TransportAccompaniment() override {
    rig.doc.SetTransportState(0);
    rig.Settle();
    doc->MPDisconnect();
    rig.FreePluginNotices();
  }

  /// Plays from the song start until the transport has scheduled past the block, then stops.
  void PlayPastTheBlock() {
    rig.transport.LocateTo(0);
    rig.Run(tp::kEventPlay);
    // Each tick schedules half a second ahead; the bound only ends a transport that never moves.
    std::int64_t time = 0;
    for (int ticks = 0; ticks < 1000 && rig.doc.CurrentSongTick() <= static_cast<std::int32_t>(kBlockEnd); ++ticks) {
      rig.Tick(time, 0);
      time += kHalfSecond;
    }
    ASSERT_GT(rig.doc.CurrentSongTick(), static_cast<std::int32_t>(kBlockEnd));
    rig.doc.SetTransportState(0);
    rig.Settle();
  }
  void ForgetHeard() {
    std::lock_guard<std::recursive_mutex> hold(rig.core.lock);
    rig.core.records.clear();
  }
  /// The channel state the core heard on the accompaniment channels: controller and program changes.
  int HeardSetup() {
    std::lock_guard<std::recursive_mutex> hold(rig.core.lock);
    return static_cast<int>(std::count_if(rig.core.records.begin(), rig.core.records.end(), [](const auto& r) {
      const BYTE kind = r.Status() & 0xF0;
      return (r.Status() & 0x0F) >= 8 && (kind == 0xB0 || kind == 0xC0);
    }));
  }

  pluginhost::ScopedManagerFactory factory;  // before the song: its managers come from it
  tp::testing::TransportRig rig;
  com::ComPtr<arranger::CAutoAccompDocument> doc = com::MakeObject<arranger::CAutoAccompDocument>();
  bool connected = false;
};

TEST_F(TransportAccompaniment, TheCoreHearsTheBlocksNotesOnceEachAtTheirLengthsAgainAfterAStop) {
  ASSERT_TRUE(connected);
  ASSERT_TRUE(doc->SetUpAccompTracks());
  arranger::CStyleBlk* block = arrangertest::LayStyleSection(*doc, 0, 0, kBlockEnd);
  ASSERT_TRUE(block);
  const std::vector<Note> fixture = FixtureNotes(*block);
  ASSERT_GT(fixture.size(), 100u);

  PlayPastTheBlock();
  const std::vector<Note> first = HeardNotes(rig.core);
  const int firstSetup = HeardSetup();
  EXPECT_EQ(first.size(), fixture.size());
  EXPECT_EQ(first, fixture);
  EXPECT_GT(firstSetup, 0) << "the play start sends the channels' state";

  ForgetHeard();
  PlayPastTheBlock();
  EXPECT_EQ(HeardNotes(rig.core), fixture) << "the second play";
  EXPECT_EQ(HeardSetup(), firstSetup) << "the whole channel state again";
}

TEST_F(TransportAccompaniment, TheSongEndsWithTheArrangementsEndingAndStopsByItselfThreeMeasuresLater) {
  ASSERT_TRUE(connected);
  ASSERT_TRUE(doc->SetUpAccompTracks());
  // The melody's block ends a beat into measure 10, with its last note; "Main A" lies under
  // the melody, then the style's ending runs on past it: the ending's style marker makes its
  // end the song's end.
  const song::Position melody = rig.Track(1);
  ASSERT_TRUE(rig.doc.SetBlockEndDirect(melody, rig.doc.GetTrack(melody)->Blocks().GetHeadPosition(),
                                        static_cast<std::int32_t>(kBlockEnd + kBar + kBar / 4)));
  constexpr DWORD kEndingEnd = kBlockEnd + 3 * kBar;
  arranger::CStyleFile file;
  ASSERT_TRUE(file.Load(arrangertest::PopStylePath(), doc->GetEditor().GetTimeBase()));
  int ending = 0;
  while (ending < file.GetSectionCount() && file.GetSectionName(ending) != "Ending A") ++ending;
  ASSERT_LT(ending, file.GetSectionCount());
  ASSERT_TRUE(arrangertest::LayStyleSection(*doc, 0, 0, kBlockEnd));
  ASSERT_TRUE(arrangertest::LayStyleSection(*doc, ending, kBlockEnd, kEndingEnd));
  EXPECT_EQ(rig.doc.GetSongEndTick(), static_cast<std::int32_t>(kEndingEnd));

  rig.transport.LocateTo(0);
  rig.Run(tp::kEventPlay);
  ASSERT_TRUE(rig.doc.TransportBits() & song::kPlaying);
  constexpr std::int32_t kAutoStop = static_cast<std::int32_t>(kEndingEnd + 3 * kBar);
  EXPECT_EQ(rig.transport.AutoStopTick(), kAutoStop) << "three measures after the song's end";
  // The core's clock runs on by half a second a tick; the bound only ends a transport that
  // never stops.
  std::int64_t time = 0;
  std::int32_t position = 0;
  for (int ticks = 0; ticks < 1000 && (rig.doc.TransportBits() & song::kPlaying); ++ticks) {
    time += kHalfSecond;
    position = rig.doc.RefTimeToTick(time);
    rig.Tick(time, position);
  }
  EXPECT_FALSE(rig.doc.TransportBits() & song::kPlaying) << "the song did not stop by itself";
  EXPECT_GE(position, kAutoStop);
  EXPECT_LT(position, kAutoStop + static_cast<std::int32_t>(kBar)) << "it played on past the auto-stop";

  // The ending sounded, and every accompaniment note ended with it.
  const std::vector<Note> heard = HeardNotes(rig.core);
  EXPECT_TRUE(std::any_of(heard.begin(), heard.end(), [](const Note& n) { return n.tick >= static_cast<LONG>(kBlockEnd); }));
  for (const Note& n : heard) {
    SCOPED_TRACE(testing::PrintToString(n));
    EXPECT_GE(n.length, 0) << "left sounding";
    EXPECT_LE(n.tick + n.length, static_cast<LONG>(kEndingEnd));
  }
}

TEST_F(TransportAccompaniment, NothingSoundsWithoutAnArrangement) {
  ASSERT_TRUE(connected);
  ASSERT_TRUE(doc->SetUpAccompTracks());
  ASSERT_TRUE(arrangertest::LayStyleSection(*doc, 0, 0, kBlockEnd));
  doc->SetArrangementPresent(false);
  PlayPastTheBlock();
  EXPECT_TRUE(HeardNotes(rig.core).empty());
  EXPECT_EQ(HeardSetup(), 0);
}

} // namespace
