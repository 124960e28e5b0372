#include "plugins/lesson/ui/CommandTarget.h"

#include "plugins/lesson/LessonIds.h"

namespace lesson {

bool PolledCommands::Post(UINT message, WPARAM wParam, LPARAM) {
  if (message != WM_COMMAND) return false;
  m_command = static_cast<UINT>(wParam);
  return true;
}

sys::LRESULT PolledCommands::Send(UINT message, WPARAM wParam, LPARAM lParam) {
  Post(message, wParam, lParam);
  return 0;
}

CommandTarget::CommandTarget(QObject* owner, std::function<void(UINT command)> handler)
    : m_handler(std::move(handler)), m_window(sys::RegisterMessageTarget(m_commands)) {
  m_timer.setInterval(kCommandPollMs);
  QObject::connect(&m_timer, &QTimer::timeout, owner, [this] { Poll(); });
  m_timer.start();
}

CommandTarget::~CommandTarget() { sys::UnregisterMessageTarget(m_window); }

void CommandTarget::Poll() {
  if (const UINT command = m_commands->Take()) m_handler(command);
}

} // namespace lesson
