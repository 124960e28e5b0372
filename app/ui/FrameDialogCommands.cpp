#include "app/ui/FrameDialogCommands.h"

#include "app/CVelmoApp.h"
#include "app/WindowLayouts.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/CommandDispatcher.h"
#include "app/ui/WindowPlacementMapping.h"
#include "app/ui/dialogs/CSyncDlg.h"
#include "app/ui/dialogs/CWindowLayoutDlg.h"

namespace app {

namespace {

constexpr std::uint16_t kSyncSettings = 32772;
constexpr std::uint16_t kSetLayouts = 32816;

/// The open device ports of `map`, in the map's order.
std::vector<SyncDialogPort> OpenPorts(const song::CMidiPortMap& map) {
  std::vector<SyncDialogPort> ports;
  for (const auto& [id, port] : map.Ports())
    if (port && port->IsUsable(song::kPortTypeDevice))
      ports.push_back({QString::fromStdString(port->Settings().name), port->Settings().deviceIndex});
  return ports;
}

void OpenSyncDialog(CVelmoApp& app, CMainFrame& frame) {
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

void OpenLayoutDialog(CVelmoApp& app, CMainFrame& frame) {
  CSystemStore* store = app.SystemStore();
  if (!store) return;
  const MainWindowPlacement main{[&frame] { return PlacementOf(frame); },
                                 [&frame](const pluginhost::WindowPlacement& p) { ApplyPlacement(frame, p); }};
  auto manager = [&app] {
    song::CVelmoDoc* doc = app.CurrentDocument();
    return doc ? doc->PluginManager() : nullptr;
  };
  CWindowLayoutDlg dialog(
      store->Layouts(),
      [&app, main, manager](const std::string& name) {
        return CaptureLayout(name, main, manager(), app.MainFrame());
      },
      [&app, main, manager](const CWindowLayoutList& list, std::size_t index) {
        ApplyLayout(list, index, main, manager(), app.Enumerator(), app.MainFrame());
      },
      &frame);
  dialog.exec();
}

} // namespace

void InstallDialogCommands(CommandDispatcher& dispatcher, CVelmoApp& app, CMainFrame& frame) {
  dispatcher.On(kSyncSettings, [&app, &frame](std::uint16_t) { OpenSyncDialog(app, frame); });
  dispatcher.On(kSetLayouts, [&app, &frame](std::uint16_t) { OpenLayoutDialog(app, frame); });
}

} // namespace app
