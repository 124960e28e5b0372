/*
 * Runs the frame's modal settings dialogs and applies stored window layouts, through handlers that
 * InstallDialogCommands puts on the dispatcher. The helpers ask the application for ports,
 * placement access and the current song's plug-in manager when a command runs, so a dialog starts
 * from the state of that moment. The dialogs live on the stack and block in exec, so the pointers
 * and references in their contexts must hold until it returns. Applying from the menu and from
 * inside the layout dialog share ApplyStoredLayout.
 */
#include "app/ui/FrameDialogCommands.h"

#include "app/CVelmoApp.h"
#include "app/WindowLayouts.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/CommandDispatcher.h"
#include "app/ui/FramePluginWindows.h"
#include "app/ui/PluginMenus.h"
#include "app/ui/dialogs/CSyncDlg.h"
#include "app/ui/dialogs/CWindowLayoutDlg.h"
#include "pluginsdk/pages/WindowPlacementMapping.h"
#include "views/model/dialogs/RecordSettingsForm.h"
#include "views/ui/dialogs/CRecPlaySettingsDlg.h"
#include "views/ui/dialogs/CRemoteControlDlg.h"

namespace app {

namespace {

constexpr std::uint16_t kSyncSettings = 32772;
constexpr std::uint16_t kSetLayouts = 32816;
constexpr std::uint16_t kRecordPlayback = 32799;
constexpr std::uint16_t kRemoteControl = 32801;

/// The open device ports of `map`, in the map's order.
std::vector<SyncDialogPort> OpenPorts(const song::CMidiPortMap& map) {
  std::vector<SyncDialogPort> ports;
  // A port entry may be null, and one that is not usable as a device port is left out, so the
  // result can be shorter than the map.
  for (const auto& [id, port] : map.Ports())
    if (port && port->IsUsable(song::kPortTypeDevice))
      ports.push_back({QString::fromStdString(port->Settings().name), port->Settings().deviceIndex});
  return ports;
}

void OpenSyncDialog(CVelmoApp& app, CMainFrame& frame) {
  // The song stops before the ports are listed and the dialog gets pointers to the application's
  // sync settings.
  frame.StopCurrentSong();
  SyncDialogContext context;
  context.sync = &app.Settings().sync;
  context.mtcFrame = &app.Settings().mtcFrame;
  context.song = app.CurrentDocument();
  context.inputs = OpenPorts(app.MidiInputPorts());
  context.outputs = OpenPorts(app.MidiOutputPorts());
  CSyncDlg dialog(std::move(context), &frame);
  dialog.exec();
}

// Both functions hold `frame` by reference, so the result must not outlive the frame.
MainWindowPlacement MainOf(CMainFrame& frame) {
  return {[&frame] { return pluginpages::PlacementOf(frame); },
          [&frame](const pluginpages::WindowPlacement& p) { pluginpages::ApplyPlacement(frame, p); }};
}

pluginhost::CPluginManager* CurrentManager(CVelmoApp& app) {
  song::CVelmoDoc* doc = app.CurrentDocument();
  return doc ? doc->PluginManager() : nullptr;
}

void ApplyStoredLayout(CVelmoApp& app, CMainFrame& frame, const CWindowLayoutList& list, std::size_t index) {
  ApplyLayout(list, index, MainOf(frame), CurrentManager(app), app.Enumerator(), app.MainFrame());
  // The layout may have opened windows of the current song and shown windows of others: the
  // hints put them right again.
  frame.PluginFrames().ShowCurrentSongWindows();
}

void OpenLayoutDialog(CVelmoApp& app, CMainFrame& frame) {
  // Without a system store there are no layouts to edit and the command does nothing.
  CSystemStore* store = app.SystemStore();
  if (!store) return;
  CWindowLayoutDlg dialog(
      store->Layouts(),
      [&app, &frame](const std::string& name) {
        // The plug-in manager is looked up when the dialog captures, not when it opens.
        return CaptureLayout(name, MainOf(frame), CurrentManager(app), app.MainFrame());
      },
      [&app, &frame](const CWindowLayoutList& list, std::size_t index) { ApplyStoredLayout(app, frame, list, index); },
      &frame);
  // Leaving the dialog without OK keeps the Layout menu as it was, although a layout applied
  // meanwhile stays applied.
  if (dialog.exec() == QDialog::Accepted) frame.UpdateLayoutMenu();
}

void OpenRecPlayDialog(CVelmoApp& app, CMainFrame& frame) {
  views::CRecPlaySettingsDlg dialog({app.CurrentDocument(), [&app] { return CurrentManager(app); },
                                     &app.Settings().recPlay, views::DefaultRecordingsFolder()},
                                    &frame);
  dialog.exec();
}

void OpenRemoteControlDialog(CVelmoApp& app, CMainFrame& frame) {
  views::RemoteControlContext context;
  context.settings = app.Settings().remote;
  // Unlike OpenPorts, this lists ports whether usable or not and identifies them by map key
  // instead of device index.
  for (const auto& [key, port] : app.MidiInputPorts().Ports())
    if (port) context.inputs.push_back({QString::fromStdString(port->Settings().name), key});
  context.apply = [&app](const RemoteSettings& settings) { app.SetRemoteControlSettings(settings); };
  views::CRemoteControlDlg dialog(std::move(context), &frame);
  dialog.exec();
}

} // namespace

void InstallDialogCommands(CommandDispatcher& dispatcher, CVelmoApp& app, CMainFrame& frame) {
  dispatcher.On(kSyncSettings, [&app, &frame](std::uint16_t) { OpenSyncDialog(app, frame); });
  dispatcher.On(kSetLayouts, [&app, &frame](std::uint16_t) { OpenLayoutDialog(app, frame); });
  dispatcher.On(kRecordPlayback, [&app, &frame](std::uint16_t) { OpenRecPlayDialog(app, frame); });
  dispatcher.On(kRemoteControl, [&app, &frame](std::uint16_t) { OpenRemoteControlDialog(app, frame); });
  // The range includes its last command. The offset from the first one is the layout's index, so
  // 32842 with a first command of 32840 applies index 2.
  dispatcher.On(kLayoutFirst, kLayoutFirst + kLayoutEntries - 1, [&app, &frame](std::uint16_t command) {
    if (CSystemStore* store = app.SystemStore()) ApplyStoredLayout(app, frame, store->Layouts(), command - kLayoutFirst);
  });
}

} // namespace app
