/*
 * Fills the context structures of the engine dialogs from the application's settings, ports,
 * device core and song, runs the dialogs modally and applies what they return.
 * InstallSetupDialogCommands binds command ids to these functions, and a command range is turned
 * into a page number by subtracting its first id. Some dialogs edit a local copy that is stored on
 * acceptance, while the two setup sheets get pointers into the live settings and callbacks into
 * the application. ShowAudioSetup and FrameCommandId are also used from outside the dispatcher, by
 * the application shell.
 */
#include "app/ui/SetupDialogCommands.h"

#include "app/CVelmoApp.h"
#include "app/EngineStage.h"
#include "app/ToneGenerators.h"
#include "app/ui/AudioModeCommands.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/CommandDispatcher.h"
#include "app/ui/Mp3Mixdown.h"
#include "views/ui/ITrackViews.h"
#include "engine/ui/AudioBlockExport.h"
#include "engine/ui/CAudioPropSheet.h"
#include "engine/ui/CMetronomeDlg.h"
#include "engine/ui/CMixDownDlg.h"
#include "engine/ui/CMixDownProgressDlg.h"
#include "engine/ui/CToneGeneratorDlg.h"
#include "engine/ui/CWaveEditorSettingDlg.h"
#include "engine/ui/MidiSetupSheet.h"
#include "pluginhost/CPluginList.h"

#include <QApplication>

namespace app {
namespace {

constexpr std::uint16_t kExportAudio = 32774;
constexpr std::uint16_t kMixdown = 32775;
constexpr std::uint16_t kMetronome = 32798;
constexpr std::uint16_t kWaveEditorSetting = 32803;
constexpr std::uint16_t kToneGenerator = 32850;
/// "Device...", the output, input and thru filters and the system-exclusive page.
constexpr std::uint16_t kFirstMidiSetup = 32790;
constexpr std::uint16_t kLastMidiSetup = 32794;
/// "Audio Device..." and "Others...", the pages of "Audio Setup".
constexpr std::uint16_t kFirstAudioSetup = 32795;
constexpr std::uint16_t kLastAudioSetup = 32796;
// Bit of the settings' audioMode that tells whether audio is on; the same value is handed to
// ToggleAudioMode.
constexpr std::uint32_t kAudioOn = 1;

// Packs the settings into the record that the metronome dialog edits. The four bytes are high
// note, high velocity, low note, low velocity; MetronomeOf reads them back in the same order, so
// the two functions must change together.
song::ClickSettings ClickRecordOf(const MetronomeSettings& m) {
  song::ClickSettings record;
  record.outputPort = std::uint32_t(m.port);
  record.word = m.channel;
  record.bytes[0] = m.hiNote;
  record.bytes[1] = m.hiVelocity;
  record.bytes[2] = m.loNote;
  record.bytes[3] = m.loVelocity;
  record.monitorSwitch = m.audioClick;
  record.monitorLevel = m.audioClickLevel;
  return record;
}

// Inverse of ClickRecordOf. A negative port survives the trip through the unsigned field (-1
// becomes 0xFFFFFFFF and then -1 again), while the monitor level keeps just its low byte.
MetronomeSettings MetronomeOf(const song::ClickSettings& record) {
  return {std::int32_t(record.outputPort), record.word, record.bytes[0], record.bytes[1],
          record.bytes[2],                 record.bytes[3], record.monitorSwitch,
          std::uint8_t(record.monitorLevel & 0xFF)};
}

/// Sends a note event at once to the device of the application's default MIDI output port.
void PlayOnDefaultOutput(CVelmoApp& app, const song::SongEventData& event) {
  ICoreMain* core = app.Core();
  song::MidiPortSettings port;
  const std::int32_t key = app.DefaultMidiOutput();
  // The sign of the key is tested before it is narrowed: -1 cast to 16 bits would look like port
  // 65535. With no core, no default port or a port that cannot be used, the note is dropped
  // silently.
  if (!core || key < 0 || !app.MidiOutputPorts().IsPortUsable(std::uint16_t(key), song::kPortTypeDevice) ||
      !app.MidiOutputPorts().GetPortInfo(std::uint16_t(key), port))
    return;
  // Builds a short MIDI message with the status in the low byte, then the two data bytes. A
  // note-on for channel 2, note 60, velocity 100 gives status 0x92 and the message 0x643C92. An
  // event type other than MPNOTE_ON is sent as a note-off.
  const std::uint8_t status = (event.type == MPNOTE_ON ? 0x90 : 0x80) | std::uint8_t(event.channel & 0x0F);
  core::CoreMidiEvent message;
  message.port = port.deviceIndex;
  message.message = DWORD(status) | DWORD(event.data[0]) << 8 | DWORD(event.data[1]) << 16;
  core->SendImmediate(&message);
}

void OpenMetronomeDialog(CVelmoApp& app, CMainFrame& frame) {
  // The dialog works on this local record through context.record, so cancelling leaves the
  // application's settings as they were. The record must outlive the dialog.
  song::ClickSettings record = ClickRecordOf(app.Settings().metronome);
  engineui::MetronomeContext context;
  context.record = &record;
  context.song = app.CurrentDocument();
  for (const auto& [id, port] : app.MidiOutputPorts().Ports())
    if (port && port->IsUsable(song::kPortTypeDevice))
      context.outputs.push_back({QString::fromStdString(port->Settings().name), port->Settings().deviceIndex});
  context.defaultOutput = app.DefaultMidiOutput();
  context.hasCore = app.Core() != nullptr;
  // Lets the dialog sound a click while it is open; the note goes to the application's default
  // output, whichever port the record names.
  context.audition = [&app](const song::SongEventData& event) { PlayOnDefaultOutput(app, event); };
  engineui::CMetronomeDlg dialog(std::move(context), &frame);
  if (dialog.exec() == QDialog::Accepted) app.Settings().metronome = MetronomeOf(record);
}

void OpenWaveEditorDialog(CVelmoApp& app, CMainFrame& frame) {
  engineui::CWaveEditorSettingDlg dialog(app.Settings().waveEditors, app.Settings().selectedWaveEditor,
                                         engineui::ExecutableChooser(), &frame);
  dialog.exec();
}

std::vector<engineui::ToneGeneratorChoice> ToneGeneratorChoices(const CVelmoApp& app) {
  std::vector<engineui::ToneGeneratorChoice> choices;
  for (const ToneGenerator& generator : ToneGenerators(app))
    choices.push_back({QString::fromStdString(generator.name), generator.id});
  return choices;
}

void OpenToneGeneratorDialog(CVelmoApp& app, CMainFrame& frame) {
  CSystemStore* store = app.SystemStore();
  // Without a system store the dialog gets a null tone-map pointer. The last member is a callback
  // with which the dialog can have the song's port maps refreshed.
  engineui::ToneGeneratorContext context{&app.MidiOutputPorts(), store ? &store->ToneMaps() : nullptr,
                                         ToneGeneratorChoices(app), [&app] { RefreshSongPortMaps(app); }};
  engineui::CToneGeneratorDlg dialog(std::move(context), &frame);
  dialog.exec();
}

/// Runs `step` on every open device port of `map` by its device index.
void ForOpenPorts(const song::CMidiPortMap& map, const std::function<void(LONG)>& step) {
  for (const auto& [id, port] : map.Ports())
    if (port && port->IsUsable(song::kPortTypeDevice)) step(port->Settings().deviceIndex);
}

// `page` counts from 0. The context points straight at the application's settings and port maps
// rather than at copies, so those must stay in place until the modal sheet returns.
void OpenMidiSetup(CVelmoApp& app, CMainFrame& frame, int page) {
  AppSettings& settings = app.Settings();
  engineui::MidiSetupContext context;
  context.song = app.CurrentDocument();
  context.inputs = &app.MidiInputPorts();
  context.outputs = &app.MidiOutputPorts();
  app.GetDefaultMidiDevices(context.defaultInput, context.defaultOutput);
  context.thruEnable = &settings.thruEnable;
  context.thruChannel = &settings.thruChannel;
  context.filters[0] = &settings.filterOut;
  context.filters[1] = &settings.filterIn;
  context.filters[2] = &settings.filterThru;
  context.sysEx[0] = &settings.sysExInBuffer;
  context.sysEx[1] = &settings.sysExOutBuffer;
  context.sysEx[2] = &settings.sysExInterval;
  ICoreMain* core = app.Core();
  // Wraps a member function of the core as a callback taking a device index. With no core the
  // callback reports E_FAIL, so the sheet can still be opened and sees each open or close fail.
  const auto coreStep = [core](HRESULT (ICoreMain::*step)(LONG)) {
    return [core, step](LONG device) { return core ? (core->*step)(device) : E_FAIL; };
  };
  context.openInput = coreStep(&ICoreMain::OpenMidiIn);
  context.closeInput = coreStep(&ICoreMain::CloseMidiIn);
  context.openOutput = coreStep(&ICoreMain::OpenMidiOut);
  context.closeOutput = coreStep(&ICoreMain::CloseMidiOut);
  context.isSoftSynthesizer = [doc = context.song](std::uint16_t id) { return doc && IsSoftSynthesizerPort(*doc, id); };
  context.setDefaultPorts = [&app](std::int32_t input, std::int32_t output) { app.SetDefaultPorts(input, output); };
  context.applySysEx = [&app, core](std::uint32_t in, std::uint32_t out, std::uint32_t interval) {
    if (!core) return false;
    // The core takes new buffers only while its ports are closed.
    ForOpenPorts(app.MidiInputPorts(), [core](LONG device) { core->CloseMidiIn(device); });
    ForOpenPorts(app.MidiOutputPorts(), [core](LONG device) { core->CloseMidiOut(device); });
    // The output settings are tried only if the input buffer was accepted. The result is kept
    // rather than returned at once, because the ports closed above have to be reopened on failure
    // too.
    const bool applied = SUCCEEDED(core->SetSysExInputBuffer(LONG(in))) && SUCCEEDED(core->SetSysExOutput(LONG(out), LONG(interval)));
    ForOpenPorts(app.MidiInputPorts(), [core](LONG device) { core->OpenMidiIn(device); });
    ForOpenPorts(app.MidiOutputPorts(), [core](LONG device) { core->OpenMidiOut(device); });
    return applied;
  };
  // The device core's ports change under the dialog: the audio engine is off meanwhile.
  const bool audioWasOn = settings.audioMode & kAudioOn;
  if (audioWasOn) app.SwitchAudioOff();
  const auto sheet = engineui::MakeMidiSetupSheet(context, page, &frame);
  sheet->exec();
  // Paired with the switch-off before the sheet. The condition matters: if audio was off at the
  // start, this function does not turn it on.
  if (audioWasOn) app.ToggleAudioMode(kAudioOn);
}

// Lists the plug-ins whose native type has the audio-mixer bit, as display name and class id
// string. Without a plug-in list the result is empty.
std::vector<engineui::AudioMixerChoice> RegisteredMixers(CVelmoApp& app) {
  std::vector<engineui::AudioMixerChoice> mixers;
  const pluginhost::CPluginList* plugins = app.Enumerator();
  if (!plugins) return mixers;
  // GetNext returns the entry at `at` and moves `at` on; a null position ends the walk.
  for (POSITION at = plugins->GetHeadPosition(); at;) {
    const pluginhost::CPluginTable* entry = plugins->GetNext(at);
    if (entry->NativeType() & pluginhost::kNativeAudioMixer)
      mixers.push_back({QString::fromStdString(entry->Info().displayName), entry->GetClsidString()});
  }
  return mixers;
}

// Asks for everything before any mixing is set up: first range, files and format, then the MP3
// encoder if that format was chosen. Cancelling either question leaves before a mixdown session
// exists.
void RunMixdown(CVelmoApp& app, CMainFrame& frame) {
  song::CVelmoDoc* doc = app.CurrentDocument();
  if (!doc) return;
  engineui::CMixDownDlg files(*doc, &frame);
  if (files.exec() != QDialog::Accepted) return;
  // The trailing empty member is the encoder; it stays empty unless the MP3 branch fills it.
  engineui::MixdownJob job{files.StartTick(), files.EndTick(), files.TempPath(), files.TargetPath(), files.Format(), {}};
  if (files.IsMp3()) {
    std::optional<engineui::MixdownEncoder> encode = AskMp3Encoder(&frame);
    if (!encode) return;
    job.encode = std::move(*encode);
  }
  // Declared before the progress dialog, which is given a reference to it, so that the session is
  // destroyed after the dialog.
  const auto session = engineui::SongMixdown(*doc);
  engineui::CMixDownProgressDlg progress(*session, std::move(job), {}, &frame);
  // The dialog is run only if the job started; otherwise it would open with no work behind it.
  if (progress.Start()) progress.exec();
}

void ExportSelectedAudio(CVelmoApp& app, CMainFrame& frame) {
  song::CVelmoDoc* doc = app.CurrentDocument();
  // Gives no source both when there is no song and when no audio block is selected, so one test
  // covers the two cases.
  const auto source = doc ? engineui::SelectedAudioBlock(*doc) : std::nullopt;
  if (!source) return;
  engineui::CExportWaveDlg dialog(QString::fromStdString(source->file.string()), &frame);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const std::filesystem::path target = dialog.selectedFiles().front().toStdString();
  // The file is written on this thread, hence the wait cursor. Qt stacks override cursors, so this
  // call needs its matching restore, which comes before the failure message so that the message is
  // not shown under a wait cursor.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int result =
      engineui::WriteWaveStretch(*source, target, {dialog.Bits(), dialog.IsFloat(), dialog.Rate()}, dialog.Channels());
  QApplication::restoreOverrideCursor();
  if (result != 0) engineui::ShowAudioExportFailure(result);
}

} // namespace

// The context points into the application's settings, so the sheet works on the live fields.
// `frame` may be null, and the repaint is then skipped.
int ShowAudioSetup(CVelmoApp& app, CMainFrame* frame, int page) {
  AppSettings& settings = app.Settings();
  engineui::AudioSetupContext context;
  context.audio = app.CoreAudio();
  context.driver = &app.AudioDriverSettings();
  context.sampleRate = &settings.sampleRate;
  context.midiToAudioDelay = &settings.midiToAudioDelay;
  context.song = app.CurrentDocument();
  // Read through a callback rather than passed as a value, because the sheet can switch audio on
  // and off while it is open.
  context.audioOn = [&settings] { return (settings.audioMode & kAudioOn) != 0; };
  context.switchAudio = [&app](bool on) { on ? app.ToggleAudioMode(kAudioOn) : app.SwitchAudioOff(); };
  context.enableEngine = [doc = context.song](bool on) { return doc->EnableEngine(on); };
  context.rebuildPortMaps = [&app] { app.RebuildAudioPortMaps(); };
  context.mixers = RegisteredMixers(app);
  context.defaultMixer = &settings.defaultAudioMixer;
  context.diskSample = &settings.diskSample;
  context.diskBuffers = &settings.diskBuffers;
  context.interpolation = &settings.interpolation;
  // The sheet has no parent: it keeps itself in front.
  const auto sheet = engineui::MakeAudioPropSheet(context, page);
  if (sheet->exec() != QDialog::Accepted) return 0;
  if (frame && frame->TrackViews()) frame->TrackViews()->InvalidatePanes();
  return 1;
}

// Both setup commands map to the first id of their range, which opens page 0.
// QtAppShell::RunFrameCommand takes 0 as a refusal and dispatches nothing.
std::uint16_t FrameCommandId(pluginhost::FrameCommand command) {
  switch (command) {
    case pluginhost::FrameCommand::MidiDevices: return kFirstMidiSetup;
    case pluginhost::FrameCommand::AudioDevices: return kFirstAudioSetup;
    case pluginhost::FrameCommand::ResetAudioDevice: return kResetAudioCommand;
    case pluginhost::FrameCommand::Metronome: return kMetronome;
    case pluginhost::FrameCommand::Close: break;
  }
  return 0;
}

// The handlers keep references to `app` and `frame`, so both must live as long as the dispatcher
// can still call them.
void InstallSetupDialogCommands(CommandDispatcher& dispatcher, CVelmoApp& app, CMainFrame& frame) {
  dispatcher.On(kExportAudio, [&app, &frame](std::uint16_t) { ExportSelectedAudio(app, frame); });
  // Enables the command by the same lookup that ExportSelectedAudio repeats when it runs, as the
  // selection may have changed in between.
  dispatcher.OnUpdate(kExportAudio, [&app](std::uint16_t, CommandState& state) {
    song::CVelmoDoc* doc = app.CurrentDocument();
    state.enabled = doc && engineui::SelectedAudioBlock(*doc);
  });
  dispatcher.On(kMixdown, [&app, &frame](std::uint16_t) { RunMixdown(app, frame); });
  dispatcher.On(kMetronome, [&app, &frame](std::uint16_t) {
    frame.StopCurrentSong();
    OpenMetronomeDialog(app, frame);
  });
  dispatcher.On(kWaveEditorSetting, [&app, &frame](std::uint16_t) { OpenWaveEditorDialog(app, frame); });
  dispatcher.On(kToneGenerator, [&app, &frame](std::uint16_t) { OpenToneGeneratorDialog(app, frame); });
  // One handler serves the whole range: command 32792 minus 32790 opens page 2.
  dispatcher.On(kFirstMidiSetup, kLastMidiSetup, [&app, &frame](std::uint16_t command) {
    frame.StopCurrentSong();
    OpenMidiSetup(app, frame, command - kFirstMidiSetup);
  });
  // Command 32796 minus 32795 opens page 1.
  dispatcher.On(kFirstAudioSetup, kLastAudioSetup, [&app, &frame](std::uint16_t command) {
    frame.StopCurrentSong();
    ShowAudioSetup(app, &frame, command - kFirstAudioSetup);
  });
}

} // namespace app
