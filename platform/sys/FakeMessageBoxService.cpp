/*
 * Keeps the requests shown and a first-in, first-out queue of scripted answers behind one mutex;
 * readers get copies.
 */
#include "platform/sys/FakeMessageBoxService.h"

namespace sys {

void FakeMessageBoxService::ScriptAnswer(int answer) {
  std::lock_guard lock(m_mutex);
  m_answers.push_back(answer);
}

std::vector<MessageBoxRequest> FakeMessageBoxService::Shown() const {
  std::lock_guard lock(m_mutex);
  return m_shown;
}

std::vector<UINT> FakeMessageBoxService::ShownIds() const {
  std::lock_guard lock(m_mutex);
  std::vector<UINT> ids;
  for (const MessageBoxRequest& request : m_shown) {
    ids.push_back(request.stringId);
  }
  return ids;
}

int FakeMessageBoxService::Show(const MessageBoxRequest& request) {
  std::lock_guard lock(m_mutex);
  // Recorded before the answer is chosen, so a box answered by default is listed too: MB_YESNO
  // with an empty script gives IDYES.
  m_shown.push_back(request);
  if (m_answers.empty()) {
    return DefaultMessageBoxAnswer(request.type);
  }
  const int answer = m_answers.front();
  m_answers.pop_front();
  return answer;
}

} // namespace sys
