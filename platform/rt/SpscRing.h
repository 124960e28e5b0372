#pragma once
// A fixed-capacity ring of plain values between one producer thread and one consumer thread.
// Push and Pop never block and never allocate; the storage is made once at construction.

#include <atomic>
#include <cstddef>
#include <memory>

namespace rt {

template <class T>
class SpscRing {
 public:
  /// A ring that holds up to `capacity` values. Throws std::bad_alloc.
  explicit SpscRing(std::size_t capacity)
      : m_slots(std::make_unique<T[]>(capacity + 1)), m_size(capacity + 1) {}

  /// Appends `value`; false when the ring is full. [producer]
  bool Push(const T& value) {
    const std::size_t tail = m_tail.load(std::memory_order_relaxed);
    const std::size_t next = Next(tail);
    if (next == m_head.load(std::memory_order_acquire)) return false;
    m_slots[tail] = value;
    m_tail.store(next, std::memory_order_release);
    return true;
  }

  /// The oldest value, or null when empty; it stays in the ring. [consumer]
  T* Front() {
    const std::size_t head = m_head.load(std::memory_order_relaxed);
    if (head == m_tail.load(std::memory_order_acquire)) return nullptr;
    return &m_slots[head];
  }

  /// Removes the oldest value into `value`; false when empty. [consumer]
  bool Pop(T& value) {
    T* front = Front();
    if (front == nullptr) return false;
    value = *front;
    Drop();
    return true;
  }

  /// Removes the oldest value, which must exist. [consumer]
  void Drop() {
    m_head.store(Next(m_head.load(std::memory_order_relaxed)), std::memory_order_release);
  }

  /// True when nothing is queued (a snapshot). [any thread]
  bool Empty() const {
    return m_head.load(std::memory_order_acquire) == m_tail.load(std::memory_order_acquire);
  }

  /// Most values held at once.
  std::size_t Capacity() const { return m_size - 1; }

 private:
  std::size_t Next(std::size_t i) const { return i + 1 == m_size ? 0 : i + 1; }

  std::unique_ptr<T[]> m_slots;
  const std::size_t m_size;
  alignas(64) std::atomic<std::size_t> m_head{0};
  alignas(64) std::atomic<std::size_t> m_tail{0};
};

} // namespace rt
