/*
 * Turns command tables into QMenus, routes triggered items to the dispatcher and refreshes their
 * state and text before they show. The link between the parts is the action's data, which holds
 * the command id that CommandOf reads back. FillMenu builds a menu recursively and then connects
 * it, while RefreshBeforeShowing hooks up the sub-menus that exist when it is called. The
 * dispatcher is captured by reference and must outlive the menus.
 */
#include "app/ui/FrameMenu.h"

#include "app/ui/CommandDispatcher.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace app {

namespace {

constexpr const char* kCommandsConnected = "commandsConnected";

QString TextBeforeTab(const QString& text) {
  const qsizetype tab = text.indexOf('\t');
  return tab < 0 ? text : text.left(tab);
}

} // namespace

// An action without data yields 0, which is why separators and pop-ups need no special marking.
std::uint16_t CommandOf(const QAction* action) {
  return action ? static_cast<std::uint16_t>(action->data().toUInt()) : 0;
}

QAction* MakeCommandAction(QMenu* menu, const QString& text, std::uint16_t command) {
  // The menu has to be the parent: ConnectCommands dispatches an action only from the menu that is
  // its parent.
  auto* action = new QAction(text, menu);
  action->setData(unsigned{command});
  return action;
}

QAction* ActionAt(const QMenu* menu, int position) {
  const QList<QAction*> actions = menu->actions();
  // Positions come from callers, so a negative or too large one gives null instead of an invalid
  // list access.
  return position >= 0 && position < actions.size() ? actions[position] : nullptr;
}

QMenu* PopupAt(const QMenu* menu, int position) {
  QAction* action = ActionAt(menu, position);
  return action ? action->menu() : nullptr;
}

void FillMenu(QMenu* menu, const std::vector<MenuItem>& items, const CommandDispatcher& dispatcher) {
  for (const MenuItem& item : items) {
    if (item.IsPopup()) {
      FillMenu(menu->addMenu(QString::fromStdString(item.text)), item.popup, dispatcher);
    } else if (item.command == 0) {
      menu->addSeparator();
    } else {
      QAction* action = MakeCommandAction(menu, QString::fromStdString(item.text), item.command);
      menu->addAction(action);
    }
  }
  // The sub-menus were connected by their own FillMenu call, and the property set there keeps this
  // pass from connecting them twice.
  ConnectCommands(menu, dispatcher);
}

void ConnectCommands(QMenu* menu, const CommandDispatcher& dispatcher) {
  // One connection per menu: actions added later (plug-ins, windows) are dispatched too. A
  // triggered item also reaches the menus above its own, so each menu dispatches only its own
  // items, and every sub-menu needs its own connection.
  if (!menu->property(kCommandsConnected).toBool()) {
    menu->setProperty(kCommandsConnected, true);
    QObject::connect(menu, &QMenu::triggered, menu, [menu, &dispatcher](QAction* action) {
      if (action->parent() == menu && CommandOf(action)) dispatcher.Dispatch(CommandOf(action));
    });
  }
  // This runs even when the menu itself was already connected, so pop-ups added since the last
  // call get their connection.
  for (QAction* action : menu->actions())
    if (action->menu()) ConnectCommands(action->menu(), dispatcher);
}

void FillMenuBar(QMenuBar* bar, const std::vector<MenuItem>& items,
                 const CommandDispatcher& dispatcher) {
  for (const MenuItem& item : items)
    FillMenu(bar->addMenu(QString::fromStdString(item.text)), item.popup, dispatcher);
}

void RefreshMenu(QMenu* menu, const CommandDispatcher& dispatcher, const MenuTextSource& source) {
  for (QAction* action : menu->actions()) {
    const std::uint16_t command = CommandOf(action);
    if (command == 0 || action->menu()) continue;
    const CommandState state = dispatcher.State(command);
    // The old shortcut is cut off first, otherwise each refresh would append another one:
    // "Cut\tCtrl+X" goes back to "Cut" before the shortcut is added again.
    QString text = state.text.empty() ? TextBeforeTab(action->text()) : QString::fromStdString(state.text);
    if (command == kUndoCommand || command == kRedoCommand) {
      // The stored text ends where the step name goes: "&Undo " + name.
      static const QString kUndo = "&Undo ", kRedo = "&Redo ";
      text = command == kUndoCommand ? kUndo : kRedo;
      std::string name;
      // Undo and Redo need both an enabled command and a step to name; without a step the item
      // stays grey whatever the update handler says.
      bool hasStep = source.stepName && source.stepName(command == kRedoCommand, name);
      if (hasStep) text += QString::fromStdString(name);
      action->setEnabled(state.enabled && hasStep);
    } else {
      action->setEnabled(state.enabled);
    }
    // An action must be checkable to show a check mark. Once checkable it stays so, and later
    // refreshes merely clear the mark.
    action->setCheckable(state.checked || action->isCheckable());
    action->setChecked(state.checked);
    const std::string shortcut = source.shortcutText ? source.shortcutText(command) : std::string();
    if (!shortcut.empty()) text += '\t' + QString::fromStdString(shortcut);
    action->setText(text);
  }
}

void RefreshBeforeShowing(QMenu* menu, const CommandDispatcher& dispatcher,
                          const MenuTextSource& source) {
  // `source` is captured by value, so the caller's object may go away, but whatever its functions
  // refer to must remain. A second call for the same menu would add a second refresh.
  QObject::connect(menu, &QMenu::aboutToShow, menu,
                   [menu, &dispatcher, source] { RefreshMenu(menu, dispatcher, source); });
  for (QAction* action : menu->actions())
    if (action->menu()) RefreshBeforeShowing(action->menu(), dispatcher, source);
}

} // namespace app
