/*
 * Copies the dispatcher's state for a command id onto the tool bar action carrying that id, on
 * request or whenever the frame's event loop is about to wait.
 */
#include "app/ui/BarCommandStates.h"

#include "app/ui/CommandDispatcher.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QMainWindow>
#include <QToolBar>

namespace app {

void UpdateBarCommands(const QMainWindow& frame, const CommandDispatcher& commands) {
  for (const QToolBar* bar : frame.findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) {
    for (QAction* button : bar->actions()) {
      bool isCommand = false;
      const unsigned command = button->data().toUInt(&isCommand);
      // Ids must fit 16 bits: 65537 would otherwise be cast to 1 and take another command's state.
      if (!isCommand || command == 0 || command > 0xFFFF) continue;
      const CommandState state = commands.State(static_cast<std::uint16_t>(command));
      button->setEnabled(state.enabled);
      if (state.checked == button->isChecked()) continue;
      // An action must be checkable to show a check; one whose command is never checked stays a
      // plain button.
      button->setCheckable(true);
      button->setChecked(state.checked);
    }
  }
}

// Call once per frame, as each call adds another connection.
void UpdateBarCommandsWhenIdle(QMainWindow& frame, const CommandDispatcher& commands) {
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(frame.thread());
  if (!dispatcher) return;
  // A hidden frame's bars show nothing: they are brought up to date when it shows again.
  QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &frame, [&frame, &commands] {
    if (frame.isVisible()) UpdateBarCommands(frame, commands);
  });
}

} // namespace app
