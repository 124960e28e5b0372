// Played input through the plug-ins' input stages: the document's plug-ins watch list A and
// edit list B, the current track's plug-ins shape the echo, what they make later waits in the
// due list, and what was echoed is shown to the document's plug-ins once.
#include "engine/midi/DocumentInputHost.h"
#include "engine/midi/tests/DocMidiRig.h"
#include "pluginhost/CPluginManager.h"
#include "pluginhost/ManagerFactory.h"

#include <string>

namespace {

using core::ShortMessage;
using hostmidi::testing::DocMidiRig;
using hostmidi::testing::Sent;

/// A plug-in's processing interface: it notes each pass as "stage: note note ..." and, on the
/// thru stage, adds a copy of every note `interval` semitones up, `delay` ticks later.
class FakeStagePlugin final : public IMPFormatSelect {
 public:
  std::vector<std::string> passes;
  int interval = 0;
  LONGLONG delay = 0;

  HRESULT QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT MPGetFormats(DWORD*, DWORD*, DWORD*) override { return E_NOTIMPL; }
  HRESULT MPSetFormat(DWORD) override { return E_NOTIMPL; }

  HRESULT MPProcess(IMPEventList* list, void* window) override {
    const auto& w = *static_cast<const pluginhost::MPWINDOW*>(window);
    std::string pass = std::to_string(w.stageFlags & 0xFF) + ":";
    std::vector<tagMPEVENT> added;
    DWORD position = 0, cursor = 0;
    tagMPEVENT e{};
    for (HRESULT hr = list->MPGetFirst(&position, &e, &cursor, MPEVENT_ALL_MASK);
         SUCCEEDED(hr) && position; hr = list->MPGetNext(&position, &e, &cursor, MPEVENT_ALL_MASK)) {
      pass += " " + std::to_string(e.byPost1);
      if (e.eStatus == MPNOTE_ON && interval && (w.stageFlags & hostmidi::kStageThru)) {
        tagMPEVENT copy = e;
        copy.byPost1 = static_cast<BYTE>(e.byPost1 + interval);
        copy.rtTime = e.rtTime + delay;
        added.push_back(copy);
      }
    }
    for (const tagMPEVENT& copy : added) list->MPInsertEvent(0, &copy);
    passes.push_back(pass);
    return S_OK;
  }
};

/// Connects `plugin` as an entry of `manager` that takes every playing stage.
void AddEntry(pluginhost::CPluginManager& manager, FakeStagePlugin& plugin) {
  pluginhost::PluginTableInfo info;
  info.processing = com::ComPtr<IMPFormatSelect>(&plugin);
  info.queueFlags = pluginhost::kQueueFlagsPlay;
  auto* entry = new pluginhost::CPluginTable(&manager);
  entry->SetInfo(info);
  manager.Plugins().AddTail(entry);
}

struct StageRig {
  pluginhost::ScopedManagerFactory factory;
  DocMidiRig rig;
  FakeStagePlugin watcher;    // the document's
  FakeStagePlugin harmoniser; // the current track's
  hostmidi::DocumentInputHost host{rig.doc};
  hostmidi::MidiInputPoller poller{rig.core, rig.doc.MidiOutput(), host};

  StageRig() {
    rig.doc.SetCurrentTrack(rig.track1);  // device 3, channel 2
    AddEntry(*rig.doc.PluginManager(), watcher);
    AddEntry(*rig.doc.GetTrack(rig.track1)->PluginManager(), harmoniser);
    harmoniser.interval = 7;
    rig.TakeSent();
  }
  ~StageRig() {
    // The entries hold the fakes' interfaces: let them go while the fakes still exist.
    rig.doc.PluginManager()->Plugins().RemoveAllEntries();
    rig.doc.GetTrack(rig.track1)->PluginManager()->Plugins().RemoveAllEntries();
  }
  void PollAt(LONG ticks) {
    rig.core.syncPosition.ticks = ticks;
    poller.Poll();
  }
};

TEST(InputDispatch, PluginStagesShapeTheEchoAndSeeItOnce) {
  StageRig s;
  s.rig.core.AddInput(ShortMessage(0x90, 60, 100), {}, 0, 480);
  s.PollAt(100);
  EXPECT_EQ(s.rig.TakeSent(), (std::vector<Sent>{{3, ShortMessage(0x92, 60, 100)},
                                                 {3, ShortMessage(0x92, 67, 100)}}));
  EXPECT_EQ(s.harmoniser.passes, (std::vector<std::string>{"16: 60"}));
  // The document's plug-in watches list A, edits list B, may add to the emptied list B, and
  // sees the note-off list (nothing was echoed before this poll).
  EXPECT_EQ(s.watcher.passes, (std::vector<std::string>{"64: 60", "32: 60", "16:", "4:"}));

  s.watcher.passes.clear();
  s.PollAt(200);  // no input, but the stages run after 30 idle ticks
  EXPECT_EQ(s.watcher.passes, (std::vector<std::string>{"16:", "4: 60 67"}))
      << "the echoes are shown once";
  s.watcher.passes.clear();
  s.PollAt(300);
  EXPECT_EQ(s.watcher.passes, (std::vector<std::string>{"16:", "4:"}));
  EXPECT_EQ(s.rig.doc.MidiOutput().HeldCount(2, 67), 1u);
}

TEST(InputDispatch, LaterEventsWaitInTheDueList) {
  StageRig s;
  s.harmoniser.delay = 20;
  s.rig.core.AddInput(ShortMessage(0x90, 60, 100));
  s.PollAt(100);
  EXPECT_EQ(s.rig.TakeSent(), (std::vector<Sent>{{3, ShortMessage(0x92, 60, 100)}}));
  s.PollAt(110);
  EXPECT_TRUE(s.rig.TakeSent().empty()) << "due at 120";
  s.PollAt(120);
  EXPECT_EQ(s.rig.TakeSent(), (std::vector<Sent>{{3, ShortMessage(0x92, 67, 100)}}));
}

TEST(InputDispatch, FilteredInputReachesNoStageButTheWatchers) {
  StageRig s;
  song::ThruSettings thru;
  thru.words[1] = 0;  // channel 0 is not echoed
  ASSERT_TRUE(s.rig.doc.SetThruSettings(thru));
  s.rig.core.AddInput(ShortMessage(0x90, 60, 100));  // channel 0
  s.rig.core.AddInput(ShortMessage(0x91, 62, 100));  // channel 1
  s.PollAt(100);
  EXPECT_EQ(s.rig.TakeSent(), (std::vector<Sent>{{3, ShortMessage(0x92, 62, 100)},
                                                 {3, ShortMessage(0x92, 69, 100)}}));
  EXPECT_EQ(s.watcher.passes.front(), "64: 60 62") << "list A holds everything played";
  EXPECT_EQ(s.harmoniser.passes, (std::vector<std::string>{"16: 62"}));

  thru.words[0] = 2;  // thru mode 2: recorded, never echoed
  ASSERT_TRUE(s.rig.doc.SetThruSettings(thru));
  s.rig.core.AddInput(ShortMessage(0x91, 64, 100));
  s.PollAt(200);
  EXPECT_TRUE(s.rig.TakeSent().empty());
}

} // namespace
