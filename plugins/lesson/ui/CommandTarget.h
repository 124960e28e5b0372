#pragma once
// The message target of a lesson window. Commands come from the player's threads in the
// middle of a time report or a batch, where nothing may allocate or wait, so a post only
// stores the command (the latest wins: the guide's commands set the transport, and the last
// one says where it must end up) and the window's timer carries it out on the UI thread
// within a poll interval, after the poster's call has returned.

#include "platform/sys/MessageTarget.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>

namespace lesson {

/// How often the window looks for a posted command.
inline constexpr int kCommandPollMs = 10;

class PolledCommands final : public sys::MessageTarget {
public:
  /// Keeps WM_COMMAND ids; other messages are refused. [any thread, allocates nothing]
  bool Post(UINT message, WPARAM wParam, LPARAM lParam) override;
  /// As Post; answers 0.
  sys::LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) override;
  /// The command posted last, 0 when none; taking it clears it. [UI thread]
  UINT Take() { return m_command.exchange(0); }

private:
  std::atomic<UINT> m_command{0};
};

/// Registers a PolledCommands target for a window and polls it on the window's timer,
/// calling `handler` with each command; unregisters when it goes. [UI thread]
class CommandTarget {
public:
  CommandTarget(QObject* owner, std::function<void(UINT command)> handler);
  ~CommandTarget();
  CommandTarget(const CommandTarget&) = delete;
  CommandTarget& operator=(const CommandTarget&) = delete;
  sys::HWND Window() const { return m_window; }
  /// Carries out a posted command now, if any (the timer does this too).
  void Poll();

private:
  std::shared_ptr<PolledCommands> m_commands = std::make_shared<PolledCommands>();
  std::function<void(UINT)> m_handler;
  sys::HWND m_window;
  QTimer m_timer;
};

} // namespace lesson
