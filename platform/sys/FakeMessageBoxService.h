#pragma once
// Test double for the message-box service: records every box and answers from a script.

#include "platform/sys/MessageBox.h"

#include <deque>
#include <mutex>
#include <vector>

namespace sys {

/// Records the boxes shown and returns scripted answers, then the default answer once the
/// script is used up. Install it with ScopedMessageBoxService. Thread-safe.
class FakeMessageBoxService final : public MessageBoxService {
public:
  /// Adds `answer` to the end of the script. [any thread]
  void ScriptAnswer(int answer);

  /// Every box shown so far, in order. [any thread]
  std::vector<MessageBoxRequest> Shown() const;

  /// The string ids of the boxes shown so far, in order. [any thread]
  std::vector<UINT> ShownIds() const;

  int Show(const MessageBoxRequest& request) override;

private:
  mutable std::mutex m_mutex;
  std::deque<int> m_answers;
  std::vector<MessageBoxRequest> m_shown;
};

} // namespace sys
