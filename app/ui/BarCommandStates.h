#pragma once
// The command buttons of the frame's tool bars follow their commands' update handlers, as the
// menus do before they show: each time the event loop has nothing left to do, every button
// that carries a command id is enabled or disabled, and checked or not, by the dispatcher.
// [UI thread]

class QMainWindow;

namespace app {

class CommandDispatcher;

/// Brings every command button of `frame`'s own tool bars up to date.
void UpdateBarCommands(const QMainWindow& frame, const CommandDispatcher& commands);
/// Runs UpdateBarCommands whenever the event loop goes idle while `frame` shows; `commands`
/// must live as long as the frame.
void UpdateBarCommandsWhenIdle(QMainWindow& frame, const CommandDispatcher& commands);

} // namespace app
