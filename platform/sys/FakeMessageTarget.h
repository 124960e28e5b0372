#pragma once
// Test double for a window: records the messages posted and sent to it.

#include "platform/sys/MessageTarget.h"

#include <condition_variable>
#include <mutex>
#include <vector>

namespace sys {

/// One message that reached a FakeMessageTarget.
struct RecordedMessage {
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  bool sent = false; ///< true for SendMessage, false for PostMessage

  friend bool operator==(const RecordedMessage&, const RecordedMessage&) = default;
};

/// Records every message in arrival order; Send answers `sendResult`. Thread-safe.
class FakeMessageTarget final : public MessageTarget {
public:
  /// The answer to every sent message (0 unless set). [any thread]
  void SetSendResult(LRESULT result);

  /// Waits until at least `count` messages arrived or `timeoutMs` passed, then returns all
  /// recorded so far. [any thread]
  std::vector<RecordedMessage> WaitForMessages(std::size_t count, DWORD timeoutMs) const;

  /// The messages recorded so far. [any thread]
  std::vector<RecordedMessage> Messages() const;

  bool Post(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  mutable std::mutex m_mutex;
  mutable std::condition_variable m_arrived;
  std::vector<RecordedMessage> m_messages;
  LRESULT m_sendResult = 0;
};

} // namespace sys
