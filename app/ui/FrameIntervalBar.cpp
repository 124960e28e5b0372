#include "app/ui/FrameIntervalBar.h"

#include "app/ui/CommandDispatcher.h"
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
constexpr int kDefaultInterval = 120;
constexpr std::uint16_t kDrawEditBarCommand = 33322;
constexpr UINT kEditId = 116;
constexpr UINT kSpinId = 117;

constexpr std::uint16_t kFirstShapeCommand = 33100;
/// The curve shapes' names, in the bar's button order (commands 33100 to 33105).
constexpr const char* kShapeNames[] = {"Line", "Freehand", "Parabola", "Parabola", "Sine Curve", "Random"};

} // namespace

CIntervalToolBar* CreateIntervalBar(QMainWindow& frame, CommandDispatcher& commands,
                                    const registry::Profile& profile) {
  auto* bar = new CIntervalToolBar(&frame);
  bar->setObjectName("110");
  bar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
  for (std::size_t i = 0; i < std::size(kShapeNames); ++i) {
    const auto command = static_cast<std::uint16_t>(kFirstShapeCommand + i);
    QAction* button = bar->addAction(ToolBar159Image(command), QString::fromLatin1(kShapeNames[i]));
    button->setData(unsigned{command});
    QObject::connect(button, &QAction::triggered, bar, [&commands, command] { commands.Dispatch(command); });
  }
  frame.addToolBar(Qt::TopToolBarArea, bar);
  bar->CreateIntervalControl(kEditId, kSpinId);
  bar->SetInterval(static_cast<int>(profile.GetProfileInt(kSection, kEntry, kDefaultInterval)));
  commands.On(kDrawEditBarCommand, [bar](std::uint16_t) { bar->setHidden(!bar->isHidden()); });
  commands.OnUpdate(kDrawEditBarCommand,
                    [bar](std::uint16_t, CommandState& state) { state.checked = !bar->isHidden(); });
  return bar;
}

void SaveInterval(const CIntervalToolBar& bar, registry::Profile& profile) {
  profile.WriteProfileInt(kSection, kEntry, bar.GetInterval());
}

} // namespace app
