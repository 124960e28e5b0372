// The mixer window over a real document and song: the strips a song gives, the page sizes,
// one undo step per click and controls put back when the document refuses.
#include "plugins/mixer/ui/tests/MixerUiTestSupport.h"

#include "plugins/mixer/tests/DocumentRig.h"
#include "plugins/mixer/MixerSwitchesRegistry.h"
#include "platform/registry/Registry.h"
#include "plugins/mixer/ui/page/CMixerNotifyWnd.h"
#include "plugins/mixer/ui/window/CNerbMixerView.h"
#include "plugins/mixer/ui/dialogs/CRemoteAssignDlg.h"
#include "plugins/mixer/CMixer.h"
#include "player/tests/FakeEventList.h"
#include "player/tests/PlayerEvents.h"
#include "plugins/mixer/CMixerUnit.h"
#include "plugins/mixer/ui/effects/CEffectFrame.h"
#include "mixengine/lv2/Lv2Catalog.h"
#include "mixengine/tests/SystemLv2Bridge.h"
#include "platform/com/ComRuntime.h"
#include "pluginsdk/CMPLockScope.h"
#include "plugins/mixer/ui/window/PageLayout.h"
#include "plugins/mixer/ui/window/PartIds.h"
#include "song/CTrack.h"

#include "platform/qtwindow/WindowHandle.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QListWidget>
#include <QMenu>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QHelpEvent>
#include <QToolTip>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace mixerui {
namespace {

/// The undo steps open while the song changed, by their place in the history and name (an
/// empty step leaves no history behind, so it is seen while open).
struct StepWatcher : song::ISongObserver {
  // The watcher registers itself for its whole lifetime, so the song must outlive it. Declaring it
  // after the rig in a test ensures that.
  explicit StepWatcher(song::CVelmoDoc& doc) : song(doc) { song.AddObserver(this); }
  ~StepWatcher() override { song.RemoveObserver(this); }
  void OnSongMessage(const tagMPMSG&) override {
    std::string name;
    // The open step is the last in the history, at count - 1. An empty history gives -1, but the
    // depth test keeps that from being looked up unless a step is open.
    const auto top = static_cast<std::int32_t>(song.UndoStepCount()) - 1;
    // One step can send several messages. The set keeps a single entry per place and name, so its
    // size counts steps, not messages.
    if (song.UndoDepth() > 0 && song.GetUndoStepName(top, name)) steps.insert({top, name});
  }
  song::CVelmoDoc& song;
  std::set<std::pair<std::int32_t, std::string>> steps;
};

// The base class supplies the song and host, then the resources and the document are built on top
// of them. In destruction the document goes first.
struct WindowRig : mixertest::DocumentRig {
  mixeruitest::ModuleResources resources;
  com::ComPtr<mixer::CNerbMixerDocument> doc = NewDocument();

  WindowRig() {
    MakeLayoutSong();
    Start(*doc);
  }
};

class MixerWindowTest : public ::testing::Test {
 protected:
  /// Three guide parts, an accompaniment, two playback parts and a recording part.
  void LoadFullSong() {
    rig.SetTrack(1, "Piano R");
    rig.SetTrack(2, "Piano L");
    rig.SetTrack(3, "Bass");
    rig.SetTrack(20, "Strings");
    rig.SetTrack(33, "Drums");
    rig.SetTrack(34, "Guitar");
    rig.SetTrack(65, "Vocal");
    // Tracks 65 and 81 share the name "Vocal" and count as one recording part, so the eight tracks
    // give seven parts.
    rig.SetTrack(81, "Vocal");
    // The map is read from the song's tracks, so it is loaded only after they are all set.
    ASSERT_EQ(rig.doc->LoadTrackMap(), 1);
  }

  WindowRig rig;
};

TEST_F(MixerWindowTest, FullSongGivesItsStripsAndPageSizes) {
  LoadFullSong();
  MixerModel model(*rig.doc);
  const PartCounts counts = model.Counts();
  EXPECT_EQ(counts, (PartCounts{3, 2, 1, 1}));
  // The second argument is added to the width: 247 + 15 = 262 by 294.
  EXPECT_EQ(FullPageSize(counts, 15, QSize()), QSize(247 + 15, 294));
  EXPECT_EQ(CompactPageSize(counts, kDefaultCompactUnits, QSize()), QSize(371, 21));

  CNerbMixerView view(nullptr, rig.doc.Get());
  view.resize(228, 294);
  view.show();
  // BuildLayout creates the strips from the loaded map. Strip() gives null for a part that has
  // none, which the checks below rely on.
  ASSERT_TRUE(view.BuildLayout());
  for (UINT part : {kPartMaster, kPartGuide, kPartGuide + 1, kPartGuide + 2, kPartBacking, kPartPlayback,
                    kPartPlayback + 1, kPartRecording})
    EXPECT_NE(view.Strip(part), nullptr) << std::hex << part;
  // Eight strips of 32: the master, three guide parts, the accompaniment, two playback parts and
  // one recording part. 30 + 256 + 8 = 294, exactly the height the view was given.
  EXPECT_EQ(view.ContentSize(), QSize(228, 30 + 32 * 8 + 8));
  EXPECT_EQ(view.Strip(kPartGuide + 2)->GetName(), "Bass");
  // A guide part's fader shows its plain volume number, a playback part's fader shows decibels.
  EXPECT_EQ(view.Strip(kPartGuide + 2)->Fader().toolTip(), "100");
  EXPECT_EQ(view.Strip(kPartPlayback)->Fader().toolTip(), "0.00dB");
}

TEST_F(MixerWindowTest, WithoutAccompanimentThereIsNoAccompanimentStrip) {
  rig.SetTrack(49, "My piano");  // a user track only: song kind 3
  ASSERT_EQ(rig.doc->LoadTrackMap(), 1);
  CNerbMixerView view(nullptr, rig.doc.Get());
  ASSERT_TRUE(view.BuildLayout());
  EXPECT_EQ(view.Strip(kPartBacking), nullptr);
  // Track 49 alone is enough for the first guide strip. When track 1 exists as well, it is the
  // recording track of that same part.
  EXPECT_NE(view.Strip(kPartGuide), nullptr);
}

TEST_F(MixerWindowTest, MuteClickMakesOneStepAndRefusedChangesArePutBack) {
  LoadFullSong();
  CNerbMixerView view(nullptr, rig.doc.Get());
  view.resize(228, 294);
  view.show();
  ASSERT_TRUE(view.BuildLayout());
  CUnitWnd* bass = view.Strip(kPartGuide + 2);
  ASSERT_NE(bass, nullptr);

  // Watching starts after the layout is built, so only steps caused by the click are collected.
  StepWatcher watcher(rig.song);
  QTest::mouseClick(&bass->MuteSwitch(), Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_EQ(watcher.steps.size(), 1u);
  EXPECT_EQ(watcher.steps.begin()->second, "Trackmute change");
  // The strip id counts guide parts from kPartGuide, so kPartGuide + 2 matches index 2 in the map.
  EXPECT_EQ(rig.doc->TrackMap().GetGuidePart(2)->mute, 1);

  // The part went away under the strip: the fader shows the document's answer again.
  CUnitWnd* drums = view.Strip(kPartPlayback);
  ASSERT_NE(drums, nullptr);
  // Unloading the map leaves the strips on screen with no part behind them, which makes the
  // document refuse the change tried next.
  ASSERT_EQ(rig.doc->UnloadTrackMap(), 1);
  drums->Fader().setFocus();
  const int before = drums->GetVolume();
  // Ctrl+Left moves the fader down by one, so an accepted change would have left it at before - 1.
  QTest::keyClick(&drums->Fader(), Qt::Key_Left, Qt::ControlModifier);
  // The expected value is whatever the model answers for a part that is gone, not a number fixed
  // here.
  EXPECT_EQ(drums->GetVolume(), MixerModel(*rig.doc).Values(kPartPlayback).volume);
  EXPECT_NE(drums->GetVolume(), before - 1);
}

TEST_F(MixerWindowTest, TheSettingsRecordingSwitchesShowAndClearTheRecordSwitches) {
  LoadFullSong();
  CNerbMixerView view(nullptr, rig.doc.Get());
  view.resize(228, 294);
  view.show();
  ASSERT_TRUE(view.BuildLayout());
  CUnitWnd* piano = view.Strip(kPartGuide);
  ASSERT_NE(piano, nullptr);
  // Reads the complete settings, changes one switch and writes them back, so the others keep their
  // values. The refresh makes the strips follow.
  const auto setMidiRecording = [&](BYTE on) {
    mixer::CSettingInfosCurrent current;
    rig.doc->GetCurrentSettings(current);
    current.switches.midiRecording = on;
    rig.doc->SetCurrentSettings(current);
    view.RefreshValues();
  };
  setMidiRecording(0);
  EXPECT_FALSE(piano->RecordSwitch().isVisible());

  setMidiRecording(1);
  EXPECT_TRUE(piano->RecordSwitch().isVisible()) << "the guide parts can be armed";
  // The part is armed through the document, so that switching the setting off has something to
  // clear.
  ASSERT_EQ(rig.doc->SetMidiPartRecArm(mixer::kGuidePart, 0, 1), 1);
  ASSERT_EQ(rig.doc->TrackMap().GetGuidePart(0)->recordArm, 1);

  // Hiding the switch is not enough: a part left armed behind a hidden switch would have no
  // visible sign of it.
  setMidiRecording(0);
  EXPECT_FALSE(piano->RecordSwitch().isVisible());
  EXPECT_EQ(rig.doc->TrackMap().GetGuidePart(0)->recordArm, 0) << "switched off, the part is disarmed";
}

TEST_F(MixerWindowTest, MidiThruPlaysThePartOfTheSwitchThatIsOn) {
  LoadFullSong();
  CNerbMixerView view(nullptr, rig.doc.Get());
  view.resize(228, 294);
  view.show();
  ASSERT_TRUE(view.BuildLayout());
  CUnitWnd* left = view.Strip(kPartGuide + 1);
  ASSERT_NE(left, nullptr);
  QTest::mouseClick(&left->ThruSwitch(), Qt::LeftButton, {}, QPoint(5, 5));
  // The value is the part's index counted from 0, so the second guide part gives 1.
  EXPECT_EQ(rig.doc->GetMidiThru(), 1u);
  // Track 50 belongs to the second guide part as track 49 does to the first. PositionOf turns the
  // track number into the song's own position, which is what CurrentTrack is compared with.
  EXPECT_EQ(rig.song.CurrentTrack(), rig.PositionOf(50)) << "the part's recording track is the current one";
  EXPECT_EQ(left->GetThru(), 1);
  EXPECT_EQ(view.Strip(kPartGuide)->GetThru(), 0) << "one part at a time";
}

TEST_F(MixerWindowTest, ToolTipsShowOnlyWhileTheSongIsNotPlaying) {
  LoadFullSong();
  CNerbMixerView view(nullptr, rig.doc.Get());
  view.resize(228, 294);
  view.show();
  ASSERT_TRUE(view.BuildLayout());
  QWidget& mute = view.Strip(kPartGuide)->MuteSwitch();
  ASSERT_FALSE(mute.toolTip().isEmpty());
  for (const bool playing : {true, false}) {
    SCOPED_TRACE(playing);
    // Clears a tip left by an earlier pass or test, so that visibility depends only on the event
    // sent below.
    QToolTip::hideText();
    rig.song.SetTransportBits(playing ? std::uint32_t{song::kPlaying} : 0u);
    // The help event is sent directly, which avoids waiting for a real pointer to hover.
    QHelpEvent help(QEvent::ToolTip, QPoint(3, 3), mute.mapToGlobal(QPoint(3, 3)));
    QCoreApplication::sendEvent(&mute, &help);
    EXPECT_EQ(QToolTip::isVisible(), !playing);
  }
  rig.song.SetTransportBits(0);
}

TEST_F(MixerWindowTest, MenusFollowTheDocument) {
  LoadFullSong();
  CNerbMixerView view(nullptr, rig.doc.Get());
  ASSERT_TRUE(view.BuildLayout());
  // The menu is built anew on each call, so comparing the lists shows how it follows the document.
  auto commands = [&] {
    std::vector<UINT> list;
    for (const MenuItem& item : view.MenuFor(kPartMaster)) list.push_back(item.command);
    return list;
  };
  EXPECT_EQ(commands(), std::vector<UINT>{kCmdRemoteAssignments});
  // One part away from its standard volume is enough for the restore command to appear. Restoring
  // brings 90 back to 100 and the command disappears again.
  ASSERT_EQ(rig.doc->SetMidiPartVolume(1, 0, 90), 1);
  EXPECT_EQ(commands(), (std::vector<UINT>{kCmdRemoteAssignments, kCmdRestoreVolumes}));
  view.RunCommand(kCmdRestoreVolumes);
  EXPECT_EQ(rig.doc->TrackMap().GetGuidePart(0)->volume, 100);
  EXPECT_EQ(view.Strip(kPartGuide)->GetVolume(), 100);
  EXPECT_EQ(commands(), std::vector<UINT>{kCmdRemoteAssignments});
}

/// Runs the master strip's "Remote Control Assignments" with `use` working the dialog, which
/// is then confirmed.
void RunRemoteDialog(CNerbMixerView& view, const std::function<void(CRemoteAssignDlg&)>& use) {
  bool used = false;
  // The timer is queued before the command runs. RunCommand blocks in the dialog's modal loop, the
  // timer fires inside that loop, and the captured references stay valid because this function has
  // not returned yet.
  QTimer::singleShot(0, [&] {
    auto* dialog = dynamic_cast<CRemoteAssignDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    use(*dialog);
    used = true;
    // Confirming ends the modal loop, which lets RunCommand return.
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  view.RunCommand(kCmdRemoteAssignments);
  // An assertion inside the lambda leaves only the lambda, so this flag is what shows that the
  // dialog was really worked.
  EXPECT_TRUE(used);
}

/// The value a unit's fader takes from a received control change of `port`, channel 1,
/// controller 20, value 55, as the host hands received events to the mixer.
int FaderAfterController(mixer::CNerbMixerDocument& doc, DWORD port, int unit) {
  mixer::CMixerUnit* ch = doc.Session().Mixer()->FindUnit(mixer::kUnitCh, unit);
  // Starts from a level other than 55, so an ignored controller reads as 100 and an applied one as
  // 55.
  ch->SetFader(100);
  com::ComPtr<player::testing::FakeEventList> received = com::MakeObject<player::testing::FakeEventList>();
  // Events count channels from 0, so channel 0 here is channel 1 in the dialog.
  received->AddControl(port, 0, 20, 55);
  BYTE queue[32] = {};
  queue[24] = 0x20;
  EXPECT_EQ(doc.FormatSlot3(received.Get(), queue), S_OK);
  return ch->GetFader();
}

TEST_F(MixerWindowTest, ARemoteAssignmentMadeInTheDialogMovesAFaderFromItsController) {
  const DWORD keys = rig.AddInputPort("Keys");
  LoadFullSong();
  CNerbMixerView view(nullptr, rig.doc.Get());
  ASSERT_TRUE(view.BuildLayout());
  // Taken before any assignment, this shows that a controller without one leaves the fader alone.
  ASSERT_EQ(FaderAfterController(*rig.doc, keys, 1), 100) << "nothing assigned yet";

  RunRemoteDialog(view, [&](CRemoteAssignDlg& dialog) {
    auto* port = dialog.findChild<QComboBox*>("port");
    // findText gives -1 for a missing entry, so the port is checked before it is selected.
    ASSERT_GE(port->findText("Keys"), 0);
    port->setCurrentIndex(port->findText("Keys"));
    dialog.findChild<QComboBox*>("kind")->setCurrentText("CH");
    dialog.findChild<QSpinBox*>("unit")->setValue(1);
    dialog.findChild<QComboBox*>("parameter")->setCurrentText("fader");
    dialog.findChild<QSpinBox*>("channel")->setValue(1);
    dialog.findChild<QSpinBox*>("controller")->setValue(20);
    dialog.findChild<QPushButton*>("add")->click();
    // The same parameter again takes the new controller rather than a second line.
    dialog.findChild<QPushButton*>("add")->click();
    ASSERT_EQ(dialog.findChild<QListWidget*>("assignments")->count(), 1);
    // The line reads unit kind, unit number, parameter, port id, channel, controller and, in
    // brackets, the port's name.
    EXPECT_EQ(dialog.findChild<QListWidget*>("assignments")->item(0)->text().toStdString(),
              "CH 1 fader " + std::to_string(keys) + " 1 20  (Keys)");
  });
  // Confirming the dialog also stores the assignments in a file next to the module's other data.
  EXPECT_TRUE(std::filesystem::exists(rig.doc->MakeModuleFilePath("amixrc.stg")));
  // The controller's value 55 becomes the fader position unscaled.
  EXPECT_EQ(FaderAfterController(*rig.doc, keys, 1), 55);

  // Opened again it lists what the mixer holds; removing it frees the controller.
  RunRemoteDialog(view, [&](CRemoteAssignDlg& dialog) {
    auto* list = dialog.findChild<QListWidget*>("assignments");
    ASSERT_EQ(list->count(), 1);
    list->setCurrentRow(0);
    dialog.findChild<QPushButton*>("remove")->click();
    EXPECT_EQ(list->count(), 0);
  });
  // The helper puts the fader at 100 first, so 100 means that the controller no longer reaches it.
  EXPECT_EQ(FaderAfterController(*rig.doc, keys, 1), 100);
}

/// Right-clicks `strip` and, in its menu, opens the pop-up whose title starts with `popup` and
/// triggers its item `item`; false when the menu has no such item (the menu is closed).
bool ChooseInStripMenu(QWidget& strip, const QString& popup, const QString& item) {
  bool found = false;
  // Queued before the right-click is sent, so it runs inside the loop of the menu that the click
  // opens.
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // With no menu open there is nothing to search or close, and the result stays false.
    if (!menu) return;
    for (QAction* action : menu->actions())
      if (action->menu() && action->text().startsWith(popup)) {
        // The pop-up is not really opened, so the signal is emitted by hand, and its items are
        // read only afterwards in case they are filled in at that moment.
        emit action->menu()->aboutToShow();  // as it opens
        for (QAction* choice : action->menu()->actions())
          if (!found && choice->text() == item && choice->isEnabled()) {
            found = true;
            choice->trigger();
          }
      }
    // Closing the menu ends its loop, so that the event sent below can return.
    menu->close();
  });
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), strip.mapToGlobal(QPoint(5, 5)));
  // sendEvent is synchronous: by the time it returns the menu has been handled and `found` is
  // settled.
  QCoreApplication::sendEvent(&strip, &click);
  return found;
}

TEST_F(MixerWindowTest, AnEffectChosenInAStripsInsertSlotPlaysInItsUnitAndOpensItsEditor) {
  if (!lv2bridge::testing::HasSystemAmp()) GTEST_SKIP() << lv2bridge::testing::kNoSystemAmp;
  lv2bridge::testing::BridgeModule bridge;
  ASSERT_EQ(bridge.LoadAndRegister(), "");
  const mixer::EffectEditorFactory oldFactory = mixer::SetEffectEditorFactory(&OpenEffectEditor);
  const CLSID amp = lv2bridge::ClassIdForUri(lv2bridge::testing::kAmpUri);
  // The host's effect list is set before a menu is opened, because the menu offers effects by
  // name.
  rig.host->effects = {amp};
  LoadFullSong();
  CNerbMixerView view(nullptr, rig.doc.Get());
  ASSERT_TRUE(view.BuildLayout());
  const QString name = QString::fromStdString(mixer::EffectClassName(amp));

  // The first playback part ("Drums") plays through its CH unit; its slot 2 takes the effect.
  mixer::CMixerUnit* unit = rig.doc->AudioPartUnit(mixer::kPlayAudioPart, 0);
  ASSERT_NE(unit, nullptr);
  // Menu titles count slots from 1 and GetInsert counts from 0, so "Insert 2" is GetInsert(1). The
  // full title also checks that the slot starts out empty.
  ASSERT_TRUE(ChooseInStripMenu(*view.Strip(kPartPlayback), "Insert 2: (none)", name));
  const mixer::CInsertSlot* slot = unit->GetInsert(1);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->ClassId(), amp);
  EXPECT_EQ(slot->IsEnabled(), 1) << "the engine runs it";
  EXPECT_EQ(unit->GetInsertCount(), 1);
  EXPECT_EQ(rig.doc->Session().Mixer()->FindUnit(mixer::kUnitCh, 1)->GetInsertCount(), 0) << "no other unit's";
  EXPECT_TRUE(rig.doc->Session().IsModified());

  // The slot's pop-up now carries the effect's name and opens its editor.
  ASSERT_TRUE(ChooseInStripMenu(*view.Strip(kPartPlayback), "Insert 2: " + name, "&Edit..."));
  ASSERT_NE(unit->GetInsert(1)->Editor(), nullptr);
  EXPECT_NE(dynamic_cast<CEffectFrame*>(unit->GetInsert(1)->Editor()), nullptr);

  // The master strip offers the master unit's slots; "(none)" empties a slot.
  EXPECT_TRUE(ChooseInStripMenu(*view.Strip(kPartMaster), "Insert 4: (none)", "(none)"));
  // Titles are matched by their beginning, so "Insert 2" finds the slot whatever effect name
  // follows.
  ASSERT_TRUE(ChooseInStripMenu(*view.Strip(kPartPlayback), "Insert 2", "(none)"));
  EXPECT_EQ(unit->GetInsert(1), nullptr);
  EXPECT_EQ(unit->GetInsertCount(), 0);
  // Guide parts play through no unit of the engine: no slots.
  EXPECT_FALSE(ChooseInStripMenu(*view.Strip(kPartGuide), "Insert 1", "(none)"));

  // The factory is shared by the whole process, so the earlier one is put back for the tests that
  // follow.
  mixer::SetEffectEditorFactory(oldFactory);
}

/// A channel-0 event at `time` (music time).
tagMPEVENT ChannelEvent(LONGLONG time, _MPEVENT_TYPE type, BYTE first, BYTE second = 0) {
  // Only the type and data bytes vary. `second` defaults to 0 for messages such as a program
  // change, which have one data byte.
  tagMPEVENT event = player::testing::ShortPlayerEvent(type, 0, 0, first, second);
  event.rtTime = time;
  return event;
}

void NotifyTransport(mixer::CNerbMixerDocument& doc, DWORD bits) {
  tagMPMSG message{};
  message.guidType = MPMSG_TRANSPORT_CHANGED;
  message.dwValue = bits;
  // The message goes straight to the document, so the song itself does not have to play or record.
  doc.MPNotify(&message);
}

TEST_F(MixerWindowTest, ATakeOnAnArmedGuidePartGetsThePartsVoiceAndNameWhenRecordingEnds) {
  rig.SetTrack(1, "Piano");
  CMixerNotifyWnd notifier(*rig.doc);
  // The message window loads the map from the event loop, so the test waits for the part to appear
  // instead of loading the map itself. The entries looked up next depend on it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return rig.doc->TrackMap().GetGuidePartCount() == 1; }, 5000));
  const DWORD piano = rig.doc->TrackMap().FindEntryByNumber(1)->trackId;
  const DWORD take = rig.doc->TrackMap().FindEntryByNumber(49)->trackId;
  // The part's voice: bank 8/1, program 24, in its first measure.
  mixertest::InsertBlockOf(*rig.doc, piano, 0, 3840,
                           {ChannelEvent(0, MPCNTRL_CHNG, 0, 8), ChannelEvent(0, MPCNTRL_CHNG, 32, 1), ChannelEvent(0, MPPROG_CHNG, 24)});
  {
    BYTE msb = 0, lsb = 0, program = 0;
    // The voice is read under the song lock. The inner block releases it before the part is armed,
    // which is an operation on the document of its own.
    pluginsdk::CMPLockScope scope(rig.doc->GetSongData(), 0, nullptr);
    ASSERT_EQ(rig.doc->TrackMap().VoiceOfTrack(piano, 0, msb, lsb, program), 1) << "the part's own voice";
  }
  ASSERT_EQ(rig.doc->SetMidiPartRecArm(mixer::kGuidePart, 0, 1), 1);
  ASSERT_FALSE(rig.doc->TrackMap().GetMidiGroup(0).events.empty()) << "the armed part's set-up events";

  // The host records notes into the armed part's recording track, then stops.
  NotifyTransport(*rig.doc, song::kPlaying | song::kRecording);
  // The block starts at 3840 and its note at 0 within it, so the note sounds at 3840 and the time
  // before it is empty.
  mixertest::InsertBlockOf(*rig.doc, take, 3840, 3840, {ChannelEvent(0, MPNOTE_ON, 60, 100)});
  // Clearing both bits after playing with recording marks the end of the take. Naming it follows
  // later from the event loop, hence the wait.
  NotifyTransport(*rig.doc, 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return rig.Track(49).Info().name == "Piano"; }, 5000))
      << "the take is named \"" << rig.Track(49).Info().name << "\"";
  BYTE msb = 0, lsb = 0, program = 0;
  {
    // A separate short lock, released before the results are compared.
    pluginsdk::CMPLockScope scope(rig.doc->GetSongData(), 0, nullptr);
    ASSERT_EQ(rig.doc->TrackMap().VoiceOfTrack(take, 0, msb, lsb, program), 1);
  }
  EXPECT_EQ(std::make_tuple(msb, lsb, program), std::make_tuple(BYTE{8}, BYTE{1}, BYTE{24}));
  // The take's block now starts at the song's start; its note kept its place.
  pluginsdk::CMPLockScope scope(rig.doc->GetSongData(), 0, nullptr);
  _MPBLOCKINFO block{};
  DWORD blockId = 0, cursor = 0;
  ASSERT_TRUE(rig.doc->GetFirstBlk(take, blockId, block, &cursor, 0x1F));
  // The block information can carry a counted reference, which the caller has to release.
  if (block.pUnkExtData) block.pUnkExtData->Release();
  EXPECT_EQ(block.rtStart, 0);
  std::vector<LONGLONG> notes;
  tagMPEVENT event{};
  DWORD eventId = 0, eventCursor = 0;
  // The cursor carries the position from one call to the next. Other events, such as the voice now
  // at the start of the block, are passed over and only note-ons are collected.
  for (bool more = rig.doc->GetFirstEvnt(take, blockId, eventId, event, &eventCursor, 0x3F0FFF); more;
       more = rig.doc->GetNextEvnt(take, blockId, eventId, event, &eventCursor, 0x3F0FFF))
    if (event.eStatus == MPNOTE_ON) notes.push_back(event.rtTime);
  // Event times count from the start of their block. Before, the note was 3840 + 0. Now it is 0 +
  // 3840, the same place in the song.
  EXPECT_EQ(notes, std::vector<LONGLONG>{3840});
}

TEST_F(MixerWindowTest, TheMessageWindowBuildsTheMapAndHasTheMixerWindowRebuilt) {
  rig.SetTrack(1, "Piano");
  rig.SetTrack(33, "Drums");
  CMixerNotifyWnd notifier(*rig.doc);
  // Constructing the window is enough for the document to know its handle.
  EXPECT_EQ(qtwindow::WidgetOf(rig.doc->NotifyWindow()), &notifier);
  {
    // The inner block ends the view's life before the last check, which needs the mixer window
    // gone.
    CNerbMixerView view(nullptr, rig.doc.Get());
    EXPECT_FALSE(notifier.MeterTimerRunning()) << "a mixer window reads the meters";
    // The set-up runs from posted messages, and one step may post the next. The loop allows five
    // rounds and stops as soon as the strip exists.
    for (int i = 0; i < 5 && !view.Strip(kPartGuide); ++i) QCoreApplication::processEvents();
    ASSERT_NE(view.Strip(kPartGuide), nullptr) << "the initial set-up loaded the map and had the view rebuilt";
    EXPECT_NE(view.Strip(kPartPlayback), nullptr);
  }
  EXPECT_TRUE(notifier.MeterTimerRunning()) << "no mixer window left: the message window reads the meters";
}

TEST_F(MixerWindowTest, AnAudioOnlySongGetsAUserTrackWithTheLastVoice) {
  rig.SetTrack(33, "Drums");
  // The stored instrument is set to 0 before the window starts, and its name, "GrandPno", is what
  // the new track receives at the end.
  ASSERT_EQ(registry::WriteDword(HKEY_CURRENT_USER, mixer::MixerSettingsKey(), "previousGMinstrument", 0),
            ERROR_SUCCESS);
  CMixerNotifyWnd notifier(*rig.doc);
  // Several rounds give steps that post further steps time to finish, so an empty name below means
  // that no track was made, not that it is still pending.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_TRUE(rig.Track(49).Info().name.empty()) << "MIDI recording is off: no track";
  ASSERT_EQ(rig.doc->SetMidiRecordingEnabled(true), 1);
  // The message is only queued here. The track appears while the events below are processed.
  sys::PostMessage(rig.doc->NotifyWindow(), 1049, 0, 0);  // the default-voice step
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(rig.Track(49).Info().name, "GrandPno");
}

TEST_F(MixerWindowTest, PortChangesKeepTheMasterAtZeroDecibelsOffTheSoftSynthesizer) {
  rig.SetTrack(1, "Piano");
  CMixerNotifyWnd notifier(*rig.doc);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  // 120 lies above the ceiling and 90 below it: the port change cuts the first to 101 and leaves
  // the second as it is.
  ASSERT_EQ(rig.doc->SetMasterVolume(120), 1);
  // Posting does not run the handler, so the volume is read only after events have been processed.
  sys::PostMessage(rig.doc->NotifyWindow(), mixer::kNotifyPortsChanged, 0, 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(rig.doc->TrackMap().GetMasterPart().volume, 101);
  ASSERT_EQ(rig.doc->SetMasterVolume(90), 1);
  sys::PostMessage(rig.doc->NotifyWindow(), mixer::kNotifyPortsChanged, 0, 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(rig.doc->TrackMap().GetMasterPart().volume, 90);
}

TEST_F(MixerWindowTest, CompactViewPutsTheLeftHandFirst) {
  LoadFullSong();
  CNerbMixerView view(nullptr, rig.doc.Get());
  // Compact mode is chosen before the layout is built, which then makes a metronome button and one
  // button per part.
  view.SetCompact(true);
  view.resize(371, 21);
  view.show();
  ASSERT_TRUE(view.BuildLayout());
  ASSERT_NE(view.MetronomeButton(), nullptr);
  // Guide, accompaniment, playback and recording parts must each have their button. The hex stream
  // names the part id on failure.
  for (UINT part : {kPartGuide, kPartGuide + 1, kPartGuide + 2, kPartBacking, kPartPlayback, kPartRecording})
    EXPECT_NE(view.PartButton(part), nullptr) << std::hex << part;
  EXPECT_LT(view.PartButton(kPartGuide)->x(), view.PartButton(kPartGuide + 1)->x());
}

} // namespace
} // namespace mixerui
