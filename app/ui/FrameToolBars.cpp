/*
 * Builds the frame's main tool bar and grid bar and ties their show-and-hide commands, and the
 * status bar's, to the dispatcher. Button texts come from the main menu and clicks go back through
 * the dispatcher, so a button runs the same handler as any other dispatch of its command. The
 * handlers keep plain references to the dispatcher, the bars and the ShownBars, which must last as
 * long as a handler can be called.
 */
#include "app/ui/FrameToolBars.h"

#include "app/store/CommandTables.h"
#include "app/ui/BarDrag.h"
#include "app/ui/CommandDispatcher.h"
#include "app/ui/ShownBars.h"
#include "app/ui/style/ToolBarImages.h"
#include "views/ui/CGridBar.h"
#include "widgets/CImageCombo.h"

#include <QAction>
#include <QComboBox>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolBar>

#include <optional>

namespace app {

namespace {

constexpr std::uint16_t kToolBarCommand = 59392;
constexpr std::uint16_t kGridBarCommand = 33323;
constexpr std::uint16_t kStatusBarCommand = 59393;
constexpr std::uint16_t kNoteLengthPictures = 157;
constexpr std::uint16_t kVariantPictures = 158;

/// The text of `command`'s item in `items` (without its mnemonic and shortcut), if any.
std::optional<QString> MenuText(const std::vector<MenuItem>& items, std::uint16_t command) {
  for (const MenuItem& item : items) {
    // Popups are searched depth first and the first match in menu order wins; a popup's own
    // command is not compared.
    if (item.IsPopup()) {
      if (std::optional<QString> text = MenuText(item.popup, command)) return text;
    } else if (item.command == command) {
      // "&Open\tCtrl+O" becomes "Open": the part before the tab, without any ampersand.
      return QString::fromStdString(item.text).section('\t', 0, 0).remove('&').trimmed();
    }
  }
  return std::nullopt;
}

/// Shows the bar while `command` runs and hides it on the next, checked while it shows.
void InstallToggle(CommandDispatcher& commands, std::uint16_t command, QToolBar& bar, ShownBars& shown) {
  commands.On(command, [&bar, &shown](std::uint16_t) { shown.ToggleBar(bar); });
  // isHidden() stays false for a bar that is merely out of sight because the frame itself is not
  // shown, so the check mark does not depend on the frame.
  commands.OnUpdate(command, [&bar](std::uint16_t, CommandState& state) { state.checked = !bar.isHidden(); });
}

void FillWithPictures(QComboBox& list, std::uint16_t pictures) {
  list.clear();
  const std::vector<QPixmap> images = widgets::ToolBarPictures(pictures);
  // Items have a picture and no text, and carry their index as data. The first picture sets the
  // icon size for the whole list.
  for (int i = 0; i < static_cast<int>(images.size()); ++i) list.addItem(QIcon(images[i]), QString(), i);
  if (!images.empty()) list.setIconSize(images.front().size());
}

} // namespace

QToolBar* CreateMainToolBar(QMainWindow& frame, CommandDispatcher& commands, ShownBars& shown) {
  auto* bar = new QToolBar(&frame);
  bar->setObjectName(QString::number(kToolBarCommand));
  bar->setWindowTitle(QStringLiteral("Toolbar"));
  for (const std::uint16_t command : ToolBar128Buttons()) {
    // A zero in the button table stands for a gap between groups.
    if (command == 0) {
      bar->addSeparator();
      continue;
    }
    // A command that the main menu lacks still gets its button, with an empty text.
    QAction* button = bar->addAction(ToolBar128Image(command), MenuText(MainMenu(), command).value_or(QString()));
    button->setData(unsigned{command});
    QObject::connect(button, &QAction::triggered, bar, [&commands, command] { commands.Dispatch(command); });
  }
  new BarDrag(*bar);
  frame.addToolBar(Qt::TopToolBarArea, bar);
  InstallToggle(commands, kToolBarCommand, *bar, shown);
  return bar;
}

views::CGridBar* CreateGridBar(QMainWindow& frame, CommandDispatcher& commands, ShownBars& shown,
                               std::function<void(std::uint16_t code)> gridChosen) {
  auto* bar = new views::CGridBar(&frame);
  bar->setObjectName(QStringLiteral("109"));
  bar->setWindowTitle(QStringLiteral("Grid Bar"));
  bar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
  FillWithPictures(*bar->ValueList(), kNoteLengthPictures);
  FillWithPictures(*bar->VariantList(), kVariantPictures);
  // Qt sends activated only for a choice by the user, not when code sets the index. Either list
  // reports the code of the whole bar, and `gridChosen` is called unchecked.
  for (QComboBox* list : {bar->ValueList(), bar->VariantList()})
    QObject::connect(list, &QComboBox::activated, bar, [bar, gridChosen] { gridChosen(bar->GetGridValue()); });
  new BarDrag(*bar);
  frame.addToolBar(Qt::TopToolBarArea, bar);
  InstallToggle(commands, kGridBarCommand, *bar, shown);
  return bar;
}

void InstallStatusBarCommand(QMainWindow& frame, CommandDispatcher& commands) {
  // statusBar() makes an empty status bar if the frame has none yet, so the pointer is not null.
  QStatusBar* bar = frame.statusBar();
  commands.On(kStatusBarCommand, [bar](std::uint16_t) { bar->setHidden(!bar->isHidden()); });
  commands.OnUpdate(kStatusBarCommand, [bar](std::uint16_t, CommandState& state) { state.checked = !bar->isHidden(); });
}

} // namespace app
