/*
 * Makes a bar for each registered transport control, feeds it the song's state and position, and
 * lets commands show, hide and switch it. Bars are found by key in m_bars; a key whose bar was not
 * made has no entry, so its commands do nothing and its show command is disabled. The command
 * handlers keep `this`, so the object must outlive every dispatch. SaveFloating leaves in the
 * profile what RestoreFloating reads at a later start.
 */
#include "app/ui/FrameTransportBars.h"

#include "app/ui/CModalDlgCheck.h"
#include "app/ui/CTPToolBar.h"
#include "app/ui/CommandDispatcher.h"
#include "app/ui/FrameSongState.h"
#include "app/ui/ShownBars.h"
#include "app/ui/TransportBarRegistry.h"
#include "platform/registry/Profile.h"

#include <QMainWindow>
#include <QPointer>

#include <string>

namespace app {

namespace {

constexpr std::uint16_t kFirstBarCommand = 32851;  // Transport, Recording, Location Bar
constexpr std::uint8_t kBarKeys = 3;
constexpr std::uint8_t kRecordingBar = 1;
constexpr std::uint8_t kLocationBar = 2;
/// The bars' titles by key, as their View items name them.
constexpr const char* kBarTitles[kBarKeys] = {"Transport Bar", "Recording Bar", "Location Bar"};

/// The commands that choose a state of a bar's page: Location, Transpose, Tempo, Loop Start
/// and Loop End on the location bar, Punch In and Punch Out on the recording bar.
struct StateCommand {
  std::uint16_t command;
  std::uint8_t key;
  DWORD state;
};
// The state cannot be worked out from the command number: 50034 gives 4, but 50042 gives 5.
constexpr StateCommand kStateCommands[] = {
    {50030, kLocationBar, 0},  {50031, kLocationBar, 1},  {50032, kLocationBar, 2},
    {50033, kLocationBar, 3},  {50034, kLocationBar, 4},  {50042, kRecordingBar, 5},
    {50043, kRecordingBar, 6},
};

// Key 1 gives "TPToolBar1". Saving and restoring must both use this name to find the same section.
std::string FloatSection(std::uint8_t key) { return "TPToolBar" + std::to_string(key); }

} // namespace

FrameTransportBars::FrameTransportBars(QMainWindow& frame, std::function<song::CVelmoDoc*()> song,
                                       const TransportBarHostContext& context,
                                       FrameSongState& songState, CommandDispatcher& commands,
                                       ShownBars& shown)
    : m_shown(shown) {
  // The key indexes kBarTitles below, so it has to be 0, 1 or 2.
  for (const auto& [key, clsid] : ReadTransportBars()) {
    auto* bar = new CTPToolBar(song, clsid, context, false, &frame);
    if (!bar->Create()) {
      // The bar is already a child of the frame and would otherwise stay there, unused, until the
      // frame goes.
      delete bar;
      continue;
    }
    bar->setObjectName(QString::number(TransportBarControlId(key)));
    bar->setWindowTitle(QString::fromLatin1(kBarTitles[key]));
    bar->EnableDocking(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    bar->Redock();  // docks it at the top and runs its after-docking hook
    m_bars[key] = bar;
    // FrameSongState has no way to remove a listener, so this one may outlast its bar. The
    // QPointer turns null when the bar is deleted and the call is then skipped.
    songState.AddTransportListener([guarded = QPointer<CTPToolBar>(bar)](std::uint32_t code,
                                                                        std::intptr_t value) {
      if (guarded) guarded->QueryTransportControl(code, value);
    });
  }
  InstallCommands(commands);
}

CTPToolBar* FrameTransportBars::Bar(std::uint8_t key) const {
  const auto found = m_bars.find(key);
  return found == m_bars.end() ? nullptr : found->second;
}

void FrameTransportBars::Toggle(std::uint8_t key) {
  CTPToolBar* bar = Bar(key);
  if (!bar) return;
  // Read before ShowBar, which changes it; the float hook below is only for a bar that is being
  // shown.
  const bool show = bar->isHidden();
  m_shown.ShowBar(*bar, show);
  if (show && bar->isWindow()) bar->OnFloat();
}

void FrameTransportBars::InstallCommands(CommandDispatcher& commands) {
  for (std::uint8_t key = 0; key < kBarKeys; ++key) {
    // Keys 0, 1 and 2 give 32851, 32852 and 32853. All three are installed, whether or not their
    // bar exists.
    const auto command = static_cast<std::uint16_t>(kFirstBarCommand + key);
    commands.On(command, [this, key](std::uint16_t) { Toggle(key); });
    commands.OnUpdate(command, [this, key](std::uint16_t, CommandState& state) {
      const CTPToolBar* bar = Bar(key);
      state.enabled = bar != nullptr;
      state.checked = bar && !bar->isHidden();
    });
  }
  for (const StateCommand& entry : kStateCommands) {
    commands.On(entry.command, [this, entry](std::uint16_t) {
      if (CTPToolBar* bar = Bar(entry.key)) bar->SetControlState(entry.state);
    });
  }
}

void FrameTransportBars::OnActivateChild(QWidget* other) {
  // A docked bar is not a window of its own and is passed over, as is a hidden one.
  for (const auto& [key, bar] : m_bars)
    if (bar->isWindow() && !bar->isHidden()) bar->SetActiveFrame(other);
}

void FrameTransportBars::RegisterWith(CModalDlgCheck& watcher) const {
  for (const auto& [key, bar] : m_bars) watcher.AddToolBar(bar);
}

void FrameTransportBars::RestoreFloating(const registry::Profile& profile) {
  for (const auto& [key, bar] : m_bars)
    if (profile.GetProfileInt(FloatSection(key).c_str(), "Float", 0) != 0) bar->OnFloat();
}

void FrameTransportBars::SaveFloating(registry::Profile& profile) const {
  for (const auto& [key, bar] : m_bars) {
    const std::string section = FloatSection(key);
    // The null key clears the whole section first, so a bar that is docked now does not keep a
    // "Float" 1 from an earlier run; its missing entry reads as 0.
    profile.WriteProfileString(section.c_str(), nullptr, nullptr);
    // Only floating counts here, so a bar that floats but is hidden is saved as floating too.
    if (bar->isWindow()) profile.WriteProfileInt(section.c_str(), "Float", 1);
  }
}

} // namespace app
