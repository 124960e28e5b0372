// The plug-in stages of playback (a track's plug-ins with Type bit 0x1, the song's with bit
// 0x2) and the player's transport operations: the played-events queue drained into note-offs,
// the chase sent at a tick.
#include "engine/transport/tests/TransportRig.h"
#include "platform/com/ComObject.h"
#include "pluginhost/CPluginManager.h"
#include "pluginhost/CPluginTable.h"
#include "pluginhost/ManagerFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using song::test::EventBuilder;
using transport::testing::RecordingCore;
using transport::testing::TransportRig;
namespace tp = transport;

/// A processing plug-in that hands each pass to a function of the test and notes the window.
class StagePlugin final : public com::ComObject<IMPFormatSelect> {
 public:
  using Pass = std::function<void(IMPEventList&, const pluginhost::MPWINDOW&)>;
  explicit StagePlugin(Pass pass) : m_pass(std::move(pass)) {}
  HRESULT MPProcess(IMPEventList* list, void* window) override {
    const auto* w = static_cast<const pluginhost::MPWINDOW*>(window);
    // Each pass is noted as "from-thru/flags" before the function runs, so a window from 0 to 0
    // with flags 65537 reads "0-0/65537". The tests compare these strings.
    windows.push_back(std::to_string(w->from) + "-" + std::to_string(w->thru) + "/" +
                      std::to_string(w->stageFlags));
    // A null function is allowed: such a plug-in leaves the list alone and only notes its windows.
    if (m_pass) m_pass(*list, *w);
    return S_OK;
  }
  HRESULT MPGetFormats(DWORD*, DWORD*, DWORD*) override { return E_NOTIMPL; }
  HRESULT MPSetFormat(DWORD) override { return S_OK; }

  std::vector<std::string> windows;

 private:
  Pass m_pass;
};

/// Adds a plug-in entry with `type` and processing `plugin` to `manager`.
void AddEntry(pluginhost::CPluginManager& manager, DWORD type, StagePlugin* plugin) {
  auto* entry = new pluginhost::CPluginTable(&manager);
  pluginhost::PluginTableInfo info;
  info.clsid = "{00000000-0000-0000-0000-000000000001}";
  info.type = type;
  info.queueFlags = pluginhost::kQueueFlagsPlay;
  info.processing = com::ComPtr<IMPFormatSelect>(plugin);
  entry->SetInfo(info);
  // The entry goes on the manager's list and is not deleted here. The tests still read the plug-in
  // through their raw pointer after play, so the entry has to stay listed until then.
  manager.Plugins().AddTail(entry);
}

/// Every event of the list: "note@tick" for notes, "kind@tick" for the rest.
std::vector<std::string> Visit(IMPEventList& list) {
  std::vector<std::string> out;
  DWORD position = 0;
  DWORD cursor = 0;
  tagMPEVENT e{};
  // The walk ends at the first failed call or at position 0, so an empty list gives an empty
  // result.
  for (HRESULT hr = list.MPGetFirst(&position, &e, &cursor, MPEVENT_ALL_MASK); SUCCEEDED(hr) && position;
       hr = list.MPGetNext(&position, &e, &cursor, MPEVENT_ALL_MASK)) {
    out.push_back((e.eStatus == MPNOTE_ON ? std::to_string(e.byPost1) : std::to_string(e.eStatus)) + "@" +
                  std::to_string(e.rtTime));
    // The same struct is filled again by the next read, so it is cleared once its text is taken.
    ClearMPEvent(e);
  }
  return out;
}

/// The note-ons of the core's stream as "note@tick".
std::vector<std::string> NoteOns(RecordingCore& core) {
  std::lock_guard<std::recursive_mutex> hold(core.lock);
  std::vector<std::string> out;
  // Status 0x90 to 0x9F takes the note-ons of all 16 channels. One with velocity 0 means note-off
  // in MIDI and is left out.
  for (const RecordingCore::Record& r : core.records)
    if (r.Status() >= 0x90 && r.Status() < 0xA0 && core::Data2Of(r.event.message) > 0)
      out.push_back(std::to_string(core::Data1Of(r.event.message)) + "@" + std::to_string(r.event.time));
  return out;
}

// Members are destroyed in reverse order, so the factory also outlives the song and its managers.
struct StageRig {
  pluginhost::ScopedManagerFactory factory;  // before the song: its managers come from it
  TransportRig rig;

  // Starts play and gives the transport one clock tick at position 0, with no real time involved.
  // The song is still playing on return, so each test that calls this stops it itself.
  void PlayOneWindow() {
    rig.Run(tp::kEventPlay);
    rig.Tick(0, 0);
  }
};

// Track 1's plug-in moves note 60 from tick 100 to 150, deletes note 61 and inserts note 72 at
// 400, while note 62 on track 2 must pass unchanged.
TEST(PlayerStage, TrackPluginsEditTheirTracksEventsBeforeTheCore) {
  StageRig s;
  s.rig.Add(1, EventBuilder::Note(100, 60, 10));
  s.rig.Add(1, EventBuilder::Note(200, 61, 10));
  s.rig.Add(2, EventBuilder::Note(300, 62, 10));
  std::vector<std::string> seen;
  auto* plugin = new StagePlugin([&](IMPEventList& list, const pluginhost::MPWINDOW& window) {
    // The list is read before any edit, so `seen` holds the events as the transport handed them
    // over.
    const std::vector<std::string> v = Visit(list);
    seen.insert(seen.end(), v.begin(), v.end());
    // Only the window with from <= 400 < thru is edited, which keeps note 72 from being inserted
    // again in later windows. The start pass 0-0 returns here, as its thru is not above 400.
    if (window.from > 400 || window.thru <= 400) return;
    DWORD position = 0;
    DWORD cursor = 0;
    tagMPEVENT e{};
    for (HRESULT hr = list.MPGetFirst(&position, &e, &cursor, MPNOTE_ON); SUCCEEDED(hr) && position;
         hr = list.MPGetNext(&position, &e, &cursor, MPNOTE_ON)) {
      if (e.byPost1 == 60) {
        e.rtTime += 50;
        // `e` is a copy, so the new time reaches the list only when it is written back at the same
        // position.
        EXPECT_EQ(list.MPSetEvent(position, &e), S_OK);
      } else if (e.byPost1 == 61) {
        // The loop goes on with MPGetNext from the position just deleted, so the list has to
        // support deletion during a walk.
        EXPECT_EQ(list.MPDeleteEvent(position), S_OK);
      }
    }
    tagMPEVENT added{};
    added.eStatus = MPNOTE_ON;
    added.dwPortID = 1;
    added.byPost1 = 72;
    added.byPost2 = 90;
    added.lLength = 20;
    added.rtTime = 400;
    added.eTimeFormat = MPTIME_MUSIC;
    EXPECT_EQ(list.MPInsertEvent(0, &added), S_OK);
  });
  AddEntry(*s.rig.doc.GetTrack(s.rig.Track(1))->PluginManager(), tp::kStageTrack, plugin);
  s.PlayOneWindow();
  const std::vector<std::string> sent = NoteOns(s.rig.core);
  EXPECT_EQ(sent, (std::vector<std::string>{"60@150", "62@300", "72@400"}))
      << "moved, deleted and inserted by the plug-in; track 2 untouched";
  // Stopping and settling must come before the checks below, because the stop pass is expected as
  // the last recorded window.
  s.rig.doc.SetTransportState(0);
  s.rig.Settle();
  // Only its own track's events; the start pass, windows and the stop pass all reach it.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "62@300"), 0);
  ASSERT_GE(plugin->windows.size(), 3u);
  // 65537 is 65536 + 1 and the stop pass's 131073 is 131072 + 1: the low 1 is the track stage's
  // bit, and the high bit tells the two passes apart. An ordinary song window has the 1 alone.
  EXPECT_EQ(plugin->windows.front(), "0-0/65537") << "the start pass";
  // Only the part from the slash on is compared, so the tick of the stop does not matter.
  EXPECT_EQ(plugin->windows.back().substr(plugin->windows.back().find('/')), "/131073") << "the stop pass";
  EXPECT_NE(std::find_if(plugin->windows.begin(), plugin->windows.end(),
                         [](const std::string& w) { return w.starts_with("0-") && w.ends_with("/1") && w != "0-0/1"; }),
            plugin->windows.end())
      << "a song window";
}

TEST(PlayerStage, SongPluginsSeeEveryTracksEventsAndClicks) {
  StageRig s;
  s.rig.Add(1, EventBuilder::Note(100, 60, 10));
  s.rig.Add(2, EventBuilder::Note(300, 62, 10));
  std::vector<std::string> seen;
  auto* song = new StagePlugin([&](IMPEventList& list, const pluginhost::MPWINDOW&) {
    const std::vector<std::string> v = Visit(list);
    seen.insert(seen.end(), v.begin(), v.end());
  });
  auto* wrongType = new StagePlugin(nullptr);
  AddEntry(*s.rig.doc.PluginManager(), tp::kStageSong, song);
  // Its type lacks the song stage's bit, so it must get no pass at all, not even at start or stop.
  AddEntry(*s.rig.doc.PluginManager(), tp::kStageTrack, wrongType);  // a track stage in the song's list
  s.PlayOneWindow();
  s.rig.doc.SetTransportState(0);
  s.rig.Settle();
  EXPECT_NE(std::find(seen.begin(), seen.end(), "60@100"), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), "62@300"), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), std::to_string(MPSEQSHORT) + "@0"), seen.end())
      << "the click of beat 1";
  EXPECT_TRUE(wrongType->windows.empty());
  EXPECT_EQ(NoteOns(s.rig.core), (std::vector<std::string>{"60@100", "62@300"}));
}

// Note 64 ends at tick 130 and has its note-off queued by the first window. Note 60 would last
// until 20100, so it stays counted as sounding until the drain queues its note-off.
TEST(PlayerStage, TheDrainTurnsSoundingNotesIntoNoteOffs) {
  StageRig s;
  s.rig.Add(1, EventBuilder::Note(100, 60, 20000));  // sounds past the first windows
  s.rig.Add(1, EventBuilder::Note(120, 64, 10));     // ends inside the first window
  s.PlayOneWindow();
  pluginhost::CMPEventQueue& played = s.rig.transport.Stages().PlayedEvents();
  const auto offs = [&] {
    std::vector<std::string> out;
    // The queue is walked under its own lock, so it cannot change between one node and the next.
    sys::CriticalSectionLock hold(played.Section());
    for (const pluginhost::CMPEventNode* n = played.Head(); n; n = pluginhost::CMPEventQueue::Next(n))
      if (n->event.eStatus == MPNOTE_OFF) out.push_back(std::to_string(n->event.byPost1));
    return out;
  };
  EXPECT_EQ(offs(), std::vector<std::string>{"64"});
  EXPECT_EQ(played.Sounding().Count(), 1u);
  s.rig.doc.PluginManager()->DrainEventQueue();  // the player's entry point
  EXPECT_EQ(offs(), (std::vector<std::string>{"64", "60"}));
  EXPECT_EQ(played.Sounding().Count(), 0u);
  s.rig.doc.SetTransportState(0);
  s.rig.Settle();
}

TEST(PlayerStage, ThePlayersChaseGoesOutAtItsTick) {
  StageRig s;
  EventBuilder program;
  program.data.type = MPPROG_CHNG;
  program.data.time = 100;
  program.data.data[0] = 9;
  s.rig.Add(1, program);
  // Play starts past the program change at tick 100, so it can reach the core only through a
  // chase, not as an event of a played window.
  s.rig.transport.LocateTo(5000);
  s.rig.Run(tp::kEventPlay);
  {
    std::lock_guard<std::recursive_mutex> hold(s.rig.core.lock);
    // Whatever the start of play sent is dropped, so a program change found below must come from
    // the call to SendChaseEvents.
    s.rig.core.records.clear();
  }
  s.rig.doc.PluginManager()->SendChaseEvents(5200);
  // The lock is held to the end of the test because `found` points into the records, and an added
  // record could invalidate it.
  std::lock_guard<std::recursive_mutex> hold(s.rig.core.lock);
  const auto found = std::find_if(s.rig.core.records.begin(), s.rig.core.records.end(),
                                  [](const RecordingCore::Record& r) { return r.Status() == 0xC0; });
  ASSERT_NE(found, s.rig.core.records.end());
  EXPECT_EQ(core::Data1Of(found->event.message), 9);
}

} // namespace
