#include "app/ui/SetupDialogCommands.h"

#include "app/CVelmoApp.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/CommandDispatcher.h"
#include "engine/ui/CMetronomeDlg.h"
#include "engine/ui/CToneGeneratorDlg.h"
#include "engine/ui/CWaveEditorSettingDlg.h"

namespace app {
namespace {

constexpr std::uint16_t kMetronome = 32798;
constexpr std::uint16_t kWaveEditorSetting = 32803;
constexpr std::uint16_t kToneGenerator = 32850;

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

MetronomeSettings MetronomeOf(const song::ClickSettings& record) {
  return {std::int32_t(record.outputPort), record.word, record.bytes[0], record.bytes[1],
          record.bytes[2],                 record.bytes[3], record.monitorSwitch,
          std::uint8_t(record.monitorLevel & 0xFF)};
}

void OpenMetronomeDialog(CVelmoApp& app, CMainFrame& frame) {
  song::ClickSettings record = ClickRecordOf(app.Settings().metronome);
  engineui::MetronomeContext context;
  context.record = &record;
  context.song = app.CurrentDocument();
  for (const auto& [id, port] : app.MidiOutputPorts().Ports())
    if (port && port->IsUsable(song::kPortTypeDevice))
      context.outputs.push_back({QString::fromStdString(port->Settings().name), port->Settings().deviceIndex});
  context.defaultOutput = app.DefaultMidiOutput();
  context.hasCore = app.Core() != nullptr;
  engineui::CMetronomeDlg dialog(std::move(context), &frame);
  if (dialog.exec() == QDialog::Accepted) app.Settings().metronome = MetronomeOf(record);
}

void OpenWaveEditorDialog(CVelmoApp& app, CMainFrame& frame) {
  engineui::CWaveEditorSettingDlg dialog(app.Settings().waveEditors, app.Settings().selectedWaveEditor,
                                         engineui::ExecutableChooser(), &frame);
  dialog.exec();
}

void OpenToneGeneratorDialog(CVelmoApp& app, CMainFrame& frame) {
  CSystemStore* store = app.SystemStore();
  GUID builtIn{};
  song::GetDefaultMidiPortClsid(0, builtIn);
  // The program knows one tone generator of its own: the built-in one.
  engineui::ToneGeneratorContext context{&app.MidiOutputPorts(), store ? &store->ToneMaps() : nullptr,
                                         {{"Built-in Tone Generator", builtIn}}, [&app] {
                                           for (song::CVelmoDoc* doc : app.Songs())
                                             doc->RefreshPortMaps(&app.MidiOutputPorts(), &app.MidiInputPorts());
                                         }};
  engineui::CToneGeneratorDlg dialog(std::move(context), &frame);
  dialog.exec();
}

} // namespace

void InstallSetupDialogCommands(CommandDispatcher& dispatcher, CVelmoApp& app, CMainFrame& frame) {
  dispatcher.On(kMetronome, [&app, &frame](std::uint16_t) { OpenMetronomeDialog(app, frame); });
  dispatcher.On(kWaveEditorSetting, [&app, &frame](std::uint16_t) { OpenWaveEditorDialog(app, frame); });
  dispatcher.On(kToneGenerator, [&app, &frame](std::uint16_t) { OpenToneGeneratorDialog(app, frame); });
}

} // namespace app
