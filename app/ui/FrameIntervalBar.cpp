/*
 * Builds the draw/edit tool bar and ties its shape buttons to one tool number owned by the caller.
 * A click dispatches the button's command, the range handler turns that command into the tool
 * number, and the update handler derives the check mark from the same number. CreateIntervalBar
 * reads the interval and tool from the profile, and SaveInterval writes both back under the same
 * entries.
 */
#include "app/ui/FrameIntervalBar.h"

#include "app/ui/BarDrag.h"
#include "app/ui/CommandDispatcher.h"
#include "app/ui/ShownBars.h"
#include "app/ui/controls/CIntervalToolBar.h"
#include "app/ui/style/ToolBarImages.h"
#include "platform/registry/Profile.h"

#include <QAction>
#include <QMainWindow>

#include <cstdint>
#include <iterator>

namespace app {

namespace {

constexpr const char* kSection = "Track View Setup";
constexpr const char* kEntry = "DE Interval";
constexpr const char* kToolEntry = "DE Tool";
constexpr int kDefaultInterval = 120;
constexpr std::uint16_t kDrawEditBarCommand = 33322;
constexpr UINT kEditId = 116;
constexpr UINT kSpinId = 117;

constexpr std::uint16_t kFirstShapeCommand = 33100;
/// The curve shapes' names, in the bar's button order (commands 33100 to 33105).
constexpr const char* kShapeNames[] = {"Line", "Freehand", "Parabola", "Parabola", "Sine Curve", "Random"};

} // namespace

CIntervalToolBar* CreateIntervalBar(QMainWindow& frame, CommandDispatcher& commands, ShownBars& shown,
                                    const registry::Profile& profile, std::uint8_t& drawEditTool) {
  const UINT savedTool = profile.GetProfileInt(kSection, kToolEntry, 0);
  // The stored number must index kShapeNames, so 0 to 5 are kept and a stored 6 becomes 0. A
  // negative entry reads as a huge unsigned value and also ends up as 0.
  drawEditTool = savedTool < std::size(kShapeNames) ? static_cast<std::uint8_t>(savedTool) : 0;
  auto* bar = new CIntervalToolBar(&frame);
  bar->setObjectName("110");
  bar->setWindowTitle(QStringLiteral("Draw/Edit Bar"));
  bar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
  for (std::size_t i = 0; i < std::size(kShapeNames); ++i) {
    // The array position fixes the command: the two "Parabola" buttons are positions 2 and 3,
    // hence 33102 and 33103. Reordering the names would change what stored tool numbers mean.
    const auto command = static_cast<std::uint16_t>(kFirstShapeCommand + i);
    QAction* button = bar->addAction(ToolBar159Image(command), QString::fromLatin1(kShapeNames[i]));
    button->setData(unsigned{command});
    QObject::connect(button, &QAction::triggered, bar, [&commands, command] { commands.Dispatch(command); });
  }
  new BarDrag(*bar);
  frame.addToolBar(Qt::TopToolBarArea, bar);
  bar->CreateIntervalControl(kEditId, kSpinId);
  bar->SetInterval(static_cast<int>(profile.GetProfileInt(kSection, kEntry, kDefaultInterval)));
  commands.On(kDrawEditBarCommand, [bar, &shown](std::uint16_t) { shown.ToggleBar(*bar); });
  commands.OnUpdate(kDrawEditBarCommand,
                    [bar](std::uint16_t, CommandState& state) { state.checked = !bar->isHidden(); });
  // Last command of the inclusive range: 33100 + 6 - 1 = 33105.
  const auto lastShape = static_cast<std::uint16_t>(kFirstShapeCommand + std::size(kShapeNames) - 1);
  // The handler writes through a reference to the caller's variable, which must therefore live as
  // long as the handler can run.
  commands.On(kFirstShapeCommand, lastShape, [&drawEditTool](std::uint16_t command) {
    drawEditTool = static_cast<std::uint8_t>(command - kFirstShapeCommand);
  });
  commands.OnUpdate(kFirstShapeCommand, lastShape, [&drawEditTool](std::uint16_t command, CommandState& state) {
    state.checked = command - kFirstShapeCommand == drawEditTool;
  });
  return bar;
}

void SaveInterval(const CIntervalToolBar& bar, std::uint8_t drawEditTool, registry::Profile& profile) {
  profile.WriteProfileInt(kSection, kEntry, bar.GetInterval());
  profile.WriteProfileInt(kSection, kToolEntry, drawEditTool);
}

} // namespace app
