#include "content/pages/update/UiThreadCalls.h"

#include <QCoreApplication>

namespace pages {

UiThreadCalls::UiThreadCalls() : m_uiThread(std::this_thread::get_id()) {}

bool UiThreadCalls::RunFirst(Shared& shared, std::unique_lock<std::mutex>& held) {
  if (shared.queue.empty()) return false;
  Pending* pending = shared.queue.front();
  shared.queue.pop_front();
  held.unlock();
  (*pending->call)();
  held.lock();
  // The caller's record lives on its stack: it is not touched once it is marked done.
  pending->done = true;
  shared.changed.notify_all();
  return true;
}

void UiThreadCalls::Run(const std::function<void()>& call) {
  if (OnUiThread()) {
    call();
    return;
  }
  Pending pending{&call};
  std::unique_lock held(m_shared->lock);
  m_shared->queue.push_back(&pending);
  m_shared->changed.notify_all();
  if (QCoreApplication* application = QCoreApplication::instance()) {
    QMetaObject::invokeMethod(
        application,
        [weak = std::weak_ptr<Shared>(m_shared)] {
          if (const std::shared_ptr<Shared> shared = weak.lock()) {
            std::unique_lock lock(shared->lock);
            while (RunFirst(*shared, lock)) {
            }
          }
        },
        Qt::QueuedConnection);
  }
  m_shared->changed.wait(held, [&] { return pending.done; });
}

void UiThreadCalls::ServeUntil(const std::function<bool()>& done) {
  std::unique_lock held(m_shared->lock);
  for (;;) {
    if (RunFirst(*m_shared, held)) continue;
    if (done()) return;
    m_shared->changed.wait(held);
  }
}

void UiThreadCalls::Wake() {
  const std::lock_guard guard(m_shared->lock);
  m_shared->changed.notify_all();
}

} // namespace pages
