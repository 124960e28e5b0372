#include "app/ui/FrameIntervalBar.h"

#include "app/ui/CommandDispatcher.h"
#include "app/ui/controls/CIntervalToolBar.h"
#include "platform/registry/Profile.h"

#include <QAction>
#include <QMainWindow>

#include <cstdint>

namespace app {

namespace {

constexpr const char* kSection = "Track View Setup";
constexpr const char* kEntry = "DE Interval";
constexpr int kDefaultInterval = 120;
constexpr std::uint16_t kDrawEditBarCommand = 33322;
constexpr UINT kEditId = 116;
constexpr UINT kSpinId = 117;

struct Shape {
  std::uint16_t command;
  const char* name;
};
constexpr Shape kShapes[] = {{33100, "Line"},      {33101, "Freehand"},   {33102, "Parabola"},
                             {33103, "Parabola"},  {33104, "Sine Curve"}, {33105, "Random"}};

} // namespace

CIntervalToolBar* CreateIntervalBar(QMainWindow& frame, CommandDispatcher& commands,
                                    const registry::Profile& profile) {
  auto* bar = new CIntervalToolBar(&frame);
  bar->setObjectName("110");
  bar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
  for (const Shape& shape : kShapes) {
    QAction* button = bar->addAction(QString::fromLatin1(shape.name));
    button->setData(unsigned{shape.command});
    QObject::connect(button, &QAction::triggered, bar,
                     [&commands, command = shape.command] { commands.Dispatch(command); });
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
