// The frame's commands on its song and its views: tracks, the recording and location bars'
// steps, the audio mode, the plug-ins, the views' editing commands, the song state's hooks,
// the load display and the step-record bar.
#include "app/AppStrings.h"
#include "app/EngineStage.h"
#include "app/CVelmoApp.h"
#include "app/ui/AllNotesOff.h"
#include "app/ui/AudioModeCommands.h"
#include "app/ui/CControlToolBar.h"
#include "views/ui/ITrackViews.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/CTPToolBar.h"
#include "app/ui/EffectCommandHost.h"
#include "app/ui/EffectCommands.h"
#include "app/ui/FrameSongState.h"
#include "app/ui/FrameTransportBars.h"
#include "app/ui/LoadDisplay.h"
#include "app/ui/PluginCommands.h"
#include "app/ui/SongEditCommands.h"
#include "app/ui/ViewCommands.h"
#include "app/ui/dialogs/CMoveBlockDlg.h"
#include "platform/sys/MessageBox.h"

#include <QApplication>
#include <QColorDialog>
#include <QLabel>
#include <QMetaObject>

namespace app {

namespace {

constexpr std::uint8_t kRecordingBarKey = 1;
constexpr std::uint8_t kLocationBarKey = 2;
constexpr LONG kCpuLoadSelector = 2;

} // namespace

// Gives each command group functions that fetch song, views and settings on use, so a change of
// song needs no new installation. The audio context is shared by the audio mode commands and the
// reset hook.
void CMainFrame::InstallSongCommands() {
  auto song = [this] { return Song(); };
  InstallViewCommands(m_commands, {song, [this] { return m_views; },
                                   [this] { return m_transportBars->Bar(kLocationBarKey) != nullptr; }});
  // After the views' commands: Move Block is the frame's, though it lies in their block range.
  InstallSongEditCommands(m_commands, {song, &m_app.Settings().recPlay,
                                       [this] { return m_transportBars->Bar(kRecordingBarKey) != nullptr; },
                                       [this](std::uint32_t initial) -> std::optional<std::uint32_t> {
                                         // The colour is packed with red in the lowest byte, then
                                         // green, then blue: 0xFF8040 opens the dialog with red
                                         // 64, green 128 and blue 255.
                                         const QColor colour = QColorDialog::getColor(
                                             QColor(initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF), this);
                                         // A cancelled colour dialog returns an invalid colour,
                                         // passed on as "no choice" so that it can't be taken for
                                         // black.
                                         if (!colour.isValid()) return std::nullopt;
                                         // Packs in the same order as above: 64, 128 and 255
                                         // become 0xFF8040 again.
                                         return std::uint32_t(colour.red()) | std::uint32_t(colour.green()) << 8 |
                                                std::uint32_t(colour.blue()) << 16;
                                       },
                                       [this]() -> std::optional<BlockMove> {
                                         // The plug-in manager is fetched by a function, null
                                         // without a song, so the dialog holds no pointer to it
                                         // from here.
                                         CMoveBlockDlg dialog([this] { return Song() ? Song()->PluginManager() : nullptr; }, this);
                                         if (dialog.exec() != QDialog::Accepted) return std::nullopt;
                                         return BlockMove{dialog.IsRelative(), dialog.Result()};
                                       }});
  InstallEffectCommands();
  InstallAllNotesOffCommand(m_commands, song);
  const AudioModeContext audio{[this] { return m_app.Settings().audioMode; },
                               [this](std::uint32_t bits) { m_app.ToggleAudioMode(bits); },
                               [this] {
                                 song::CVelmoDoc* doc = Song();
                                 // Without a song the answer is "not playing".
                                 return doc && (doc->TransportBits() & song::kPlaying);
                               }};
  InstallAudioModeCommands(m_commands, audio);
  InstallNotePaletteCommands();
  InstallPluginCommands(m_commands, {song, [this] { return m_app.Enumerator(); }, &SelectAudioMixer,
                                     [this](const std::string& clsid) {
                                       // The chosen class id is written to the profile, not kept
                                       // in the frame.
                                       m_app.Profile().WriteProfileString("Settings", "Default Window", clsid.c_str());
                                     },
                                     [this] { return m_app.Songs(); }});

  SongStateHooks hooks;
  hooks.views = [this] { return m_views; };
  hooks.postCommand = [this](std::uint16_t command) {
    // Queued, so the command runs from the event loop after the hook's caller has returned, not in
    // the middle of its work. Qt drops the call if the frame is destroyed first.
    QMetaObject::invokeMethod(this, [this, command] { m_commands.Dispatch(command); }, Qt::QueuedConnection);
  };
  hooks.switchAudioOff = [this] { m_app.SwitchAudioOff(); };
  // Captures a copy of the context, since the local one ends with this method; the copy's
  // functions still refer to the frame.
  hooks.resetAudio = [audio] { ResetAudio(audio); };
  hooks.showDeviceChanged = [] {
    sys::MessageBox(kStrAudioDeviceChanged, "Audio Device was changed.", AppTitle(), sys::MB_OK);
  };
  hooks.recordingChanged = [this](bool recording) { OnRecordingChanged(recording); };
  m_songState->SetHooks(std::move(hooks));

  LoadDisplay::Sources sources;
  sources.cpuLoad = [this]() -> std::optional<int> {
    ICoreAudio* device = m_app.CoreAudio();
    LONG cpu = 0, unused = 0;
    // The device is asked only if it exists and bit 0 of the audio mode is set: mode 3 passes,
    // mode 2 does not. A failed query gives no value, which keeps it apart from a load of 0.
    if (!device || !(m_app.Settings().audioMode & 1u) || FAILED(device->GetPerformance(kCpuLoadSelector, &cpu, &unused)))
      return std::nullopt;
    return static_cast<int>(cpu);
  };
  // The songs' audio engines report no disk load of their own yet.
  sources.diskLoad = [] { return 0; };
  // The pane number is used as an index without a test, so it must be one that m_panes has.
  sources.setPane = [this](int pane, const QString& text) { m_panes[pane]->setText(text); };
  m_loadDisplay = std::make_unique<LoadDisplay>(m_loadTimer, std::move(sources));
  // This frame is the current song's only frame: it is always the active one.
  m_loadDisplay->Start();
}

// Reached through the recordingChanged hook. The bar is made only for step recording with a song,
// and at most one exists: a repeated "on" finds m_stepBar set and does nothing. "Off" removes the
// bar whatever the recording mode.
void CMainFrame::OnRecordingChanged(bool recording) {
  song::CVelmoDoc* doc = Song();
  constexpr std::uint32_t kStepRecording = 1;
  if (recording && !m_stepBar && doc && doc->Player().record.mode == kStepRecording) {
    // Remembered because a new floating window can take the activation; it is handed back at the
    // end, so typing goes on where it was.
    QWidget* active = QApplication::activeWindow();
    auto* bar = new CControlToolBar(this);
    if (!bar->Create()) {
      // No note palette control: step recording goes on without a palette.
      delete bar;
      return;
    }
    // Set only after Create has succeeded, so the other methods never meet a half-made bar.
    m_stepBar = bar;
    // The first callback merely hides the bar. It stays in m_stepBar, so the note commands work on
    // until recording ends.
    bar->SetOwnerFrame({[bar] { bar->hide(); }, [this] { SendNotePaletteState(); }});
    bar->EnableDocking(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    addToolBar(Qt::TopToolBarArea, bar);
    bar->FloatAt(mapToGlobal(QPoint(0, 0)));
    // Starts from the palette state kept in the frame, so the last note choice carries over from
    // one recording to the next.
    bar->SetState(m_notePalette);
    if (active) active->activateWindow();
  } else if (!recording) {
    DestroyStepRecordBar();
  }
}

void CMainFrame::DestroyStepRecordBar() {
  if (!m_stepBar) return;
  removeToolBar(m_stepBar);
  // The member is cleared before the bar is deleted, so code that runs during the deletion already
  // finds no bar.
  delete std::exchange(m_stepBar, nullptr);
}

void CMainFrame::InstallEffectCommands() {
  // Made first, because the commands receive it as a bare pointer. The frame owns it and must keep
  // it as long as they can run.
  m_effectHost = std::make_unique<EffectCommandHost>(m_app);
  app::InstallEffectCommands(m_commands, {[this] { return Song(); }, [this] { return CoreEffects(m_app.CoreAudio()); },
                                          [this] {
                                            const RecordPlaySettings& record = m_app.Settings().recPlay;
                                            return pluginui::RecordingTarget{record.folder, record.fileName};
                                          },
                                          m_effectHost.get(), this});
}

void CMainFrame::InstallNotePaletteCommands() {
  m_commands.On(kFirstNoteCommand, kLastNoteCommand, [this](std::uint16_t command) {
    NotePaletteState state = m_notePalette;
    // Nothing is changed or sent without a bar, or when its state can't be read or the command
    // doesn't apply. Otherwise the new state goes to the bar first, as SendNotePaletteState reads
    // it back from there.
    if (!m_stepBar || !m_stepBar->GetState(state) || !ApplyNoteCommand(state, command)) return;
    m_stepBar->SetState(state);
    SendNotePaletteState();
  });
  // Rest: the recorder's step moves on by the palette's step, leaving a gap.
  m_commands.On(kRestCommand, [this](std::uint16_t) {
    song::CVelmoDoc* doc = Song();
    if (!m_stepBar || !doc) return;
    // With the position at 480 and a step of 120 ticks, the next note lands at 600.
    doc->SetStepPosition(doc->GetStepPosition() + GetNotePaletteLength().stepTicks);
  });
  // One range covers the rest and the notes, which relies on kRestCommand not lying above the
  // first note's id.
  m_commands.OnUpdate(kRestCommand, kLastNoteCommand, [this](std::uint16_t, CommandState& state) {
    state.enabled = m_stepBar != nullptr;
  });
}

NotePaletteLength CMainFrame::GetNotePaletteLength() const {
  NotePaletteState state = m_notePalette;
  // LengthOf gets a null pointer when there is no bar or its state can't be read, not the frame's
  // remembered state.
  return LengthOf(m_stepBar && m_stepBar->GetState(state) ? &state : nullptr);
}

void CMainFrame::SendNotePaletteState() {
  if (!m_stepBar) return;
  // The bar's state is stored before the views are looked at, so the choice is remembered even
  // when there are none to tell.
  m_stepBar->GetState(m_notePalette);
  if (m_views) m_views->PostPlayerMessage(NotePaletteMessage(m_notePalette));
}

// The opposite way to SendNotePaletteState: a message sets the frame's state and the bar. Nothing
// is posted from here, so the message is not echoed back.
void CMainFrame::SetNotePaletteState(const tagMPMSG& message) {
  m_notePalette = StateOfMessage(message);
  if (m_stepBar) m_stepBar->SetState(m_notePalette);
}

} // namespace app
