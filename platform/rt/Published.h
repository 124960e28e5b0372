#pragma once
// Published<T>: hands the current T to readers on any thread while one editing thread replaces
// it whole. Readers take no lock: they register in an epoch counter, read the current pointer
// and leave; the editor swaps in a finished T and frees the old one only after every reader
// that could see it has left.

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

namespace rt {

template <class T>
class Published {
 public:
  Published() : m_current(new T) {}
  ~Published() { delete m_current.load(); }
  Published(const Published&) = delete;
  Published& operator=(const Published&) = delete;

  /// A read of the current T; hold it only briefly (one lookup or a few).
  /// [any thread, real-time safe: no lock, no allocation]
  class Reader {
   public:
    explicit Reader(const Published& publisher) : m_publisher(publisher) {
      // Register under the current epoch; if the epoch moved meanwhile, the editor may already
      // have stopped waiting for that counter, so register again.
      for (;;) {
        const std::uint32_t epoch = publisher.m_epoch.load();
        m_slot = epoch & 1;
        publisher.m_readers[m_slot].fetch_add(1);
        if (publisher.m_epoch.load() == epoch) break;
        publisher.m_readers[m_slot].fetch_sub(1);
      }
      m_value = publisher.m_current.load();
    }
    ~Reader() { m_publisher.m_readers[m_slot].fetch_sub(1); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    const T* operator->() const { return m_value; }
    const T& operator*() const { return *m_value; }

   private:
    const Published& m_publisher;
    std::uint32_t m_slot;
    const T* m_value;
  };

  /// The current T, for the editing thread (which alone replaces it). [editing thread]
  const T& Current() const { return *m_current.load(std::memory_order_acquire); }

  /// Makes `value` current and frees the previous T once no reader can hold it; waits for
  /// readers that are still inside (they hold it for microseconds). [editing thread]
  void Publish(std::unique_ptr<T> value) {
    const T* old = m_current.exchange(value.release());
    // Readers that registered before the epoch moves may hold `old`; later ones see the new T.
    const std::uint32_t epoch = m_epoch.fetch_add(1);
    while (m_readers[epoch & 1].load() != 0) std::this_thread::yield();
    delete old;
  }

 private:
  std::atomic<const T*> m_current;
  std::atomic<std::uint32_t> m_epoch{0};
  mutable std::atomic<std::uint32_t> m_readers[2] = {0, 0};
};

} // namespace rt
