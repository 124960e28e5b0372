#pragma once
// Calls that a worker thread makes on the user-interface thread. The worker waits until its
// call has run there: from the UI thread's event loop, or, while the UI thread itself waits
// for the worker, from inside that wait, so that neither ever waits for the other in vain.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace pages {

class UiThreadCalls {
 public:
  /// Made on the UI thread: the thread the calls are run on.
  UiThreadCalls();

  bool OnUiThread() const { return std::this_thread::get_id() == m_uiThread; }
  /// Runs `call` on the UI thread and returns once it has run; on the UI thread, at once.
  /// [any thread]
  void Run(const std::function<void()>& call);
  /// Runs the calls that arrive until `done` answers true; `done` is asked again after every
  /// call and every Wake. [UI thread]
  void ServeUntil(const std::function<bool()>& done);
  /// Makes ServeUntil ask its condition again. [any thread]
  void Wake();

 private:
  struct Pending {
    const std::function<void()>* call;
    bool done = false;
  };
  /// What the calls posted to the event loop share with this object, which may go first.
  struct Shared {
    std::mutex lock;
    std::condition_variable changed;
    std::deque<Pending*> queue;
  };
  /// Runs the first waiting call with `held` unlocked meanwhile; false when none waits.
  static bool RunFirst(Shared& shared, std::unique_lock<std::mutex>& held);

  std::thread::id m_uiThread;
  std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
};

} // namespace pages
