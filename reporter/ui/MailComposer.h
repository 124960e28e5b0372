#pragma once
// Hands a mail to the desktop's composer: xdg-email with an argument list (no shell), which
// opens the user's own mail program with the message filled in. The composer can take many
// seconds to hand over; it runs as its own process while the window goes on, and its end is
// reported on the UI thread. [UI thread]

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QProcess;

namespace courier {

class MailComposer {
 public:
  MailComposer();
  /// Waits a while for a composer still running, so that a mail being handed over is not cut
  /// off; its end is no longer reported.
  ~MailComposer();
  MailComposer(const MailComposer&) = delete;
  MailComposer& operator=(const MailComposer&) = delete;

  /// Whether a mail is being handed over.
  bool Busy() const { return m_process != nullptr; }
  /// Starts xdg-email with `arguments`; `done` gets its exit code (0 when the composer opened)
  /// or 127 when it could not be started or did not end normally, on the UI thread. False,
  /// and nothing started, while Busy.
  bool Send(const std::vector<std::string>& arguments, std::function<void(int result)> done);

 private:
  void Finish(int result);

  std::unique_ptr<QProcess> m_process;
  std::function<void(int)> m_done;
};

} // namespace courier
