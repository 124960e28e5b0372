#pragma once
// FixedPool<T>: a fixed number of T made once, handed out and taken back without allocating or
// locking, so that a real-time thread may take and give them. Free items form a stack whose
// head carries a tag that changes with every exchange, so a head that was taken and given back
// meanwhile is not mistaken for the one read. An item's handle names its slot and generation;
// the generation moves on each time the item comes back, so the handle of an item that went
// back to the pool resolves to nothing.

#include <atomic>
#include <cassert>
#include <cstdint>
#include <memory>

namespace rt {

template <class T>
class FixedPool {
 public:
  /// The most items a pool holds: a handle has 16 bits for the slot.
  static constexpr std::uint32_t kMaxCapacity = 0xFFFF;

  /// Makes `capacity` items (at most kMaxCapacity), default-constructed. Throws
  /// std::bad_alloc. [not real-time]
  explicit FixedPool(std::uint32_t capacity)
      : m_capacity(capacity < kMaxCapacity ? capacity : kMaxCapacity),
        m_items(new T[m_capacity]),
        m_slots(new Slot[m_capacity]) {
    for (std::uint32_t i = 0; i < m_capacity; ++i)
      m_slots[i].nextFree.store(i + 1 < m_capacity ? i + 2 : 0, std::memory_order_relaxed);
    m_head.store(m_capacity ? 1 : 0);
  }
  FixedPool(const FixedPool&) = delete;
  FixedPool& operator=(const FixedPool&) = delete;

  /// A free item, or null when every item is in use (counted as a drop). The item is as the
  /// last Give left it. [any thread, real-time safe]
  T* Take() {
    std::uint64_t head = m_head.load(std::memory_order_acquire);
    for (;;) {
      const auto first = static_cast<std::uint32_t>(head);
      if (first == 0) {
        m_drops.fetch_add(1, std::memory_order_relaxed);
        return nullptr;
      }
      const std::uint64_t next =
          Tagged(head, m_slots[first - 1].nextFree.load(std::memory_order_relaxed));
      if (m_head.compare_exchange_weak(head, next, std::memory_order_acq_rel,
                                       std::memory_order_acquire)) {
        m_slots[first - 1].inUse.store(true, std::memory_order_release);
        return &m_items[first - 1];
      }
    }
  }

  /// Makes an item from Take free again; its handle goes stale. The caller resets the item
  /// first. [any thread, real-time safe]
  void Give(T* item) {
    const std::uint32_t slot = SlotOf(*item);
    assert(slot < m_capacity && m_slots[slot].inUse.load());
    Slot& state = m_slots[slot];
    state.inUse.store(false, std::memory_order_relaxed);
    std::uint16_t generation = state.generation.load(std::memory_order_relaxed) + 1;
    if (generation == 0) generation = 1;
    state.generation.store(generation, std::memory_order_release);
    std::uint64_t head = m_head.load(std::memory_order_acquire);
    for (;;) {
      state.nextFree.store(static_cast<std::uint32_t>(head), std::memory_order_relaxed);
      if (m_head.compare_exchange_weak(head, Tagged(head, slot + 1), std::memory_order_acq_rel,
                                       std::memory_order_acquire))
        return;
    }
  }

  /// The handle of an item in use, never 0. [any thread]
  std::uint32_t HandleOf(const T& item) const {
    const std::uint32_t slot = SlotOf(item);
    return std::uint32_t{m_slots[slot].generation.load(std::memory_order_acquire)} << 16 |
           (slot + 1);
  }
  /// The item a handle names, or null when it is 0, out of range or stale. [any thread]
  T* Resolve(std::uint32_t handle) const {
    const std::uint32_t slot = (handle & 0xFFFF);
    if (slot == 0 || slot > m_capacity) return nullptr;
    const Slot& state = m_slots[slot - 1];
    if (!state.inUse.load(std::memory_order_acquire) ||
        state.generation.load(std::memory_order_acquire) != (handle >> 16))
      return nullptr;
    return &m_items[slot - 1];
  }

  /// Whether `address` is the start of one of the pool's items (a pool not yet made holds
  /// none). [any thread]
  bool Holds(const void* address) const {
    const T* items = m_items.get();
    if (items == nullptr || address < static_cast<const void*>(items) ||
        address >= static_cast<const void*>(items + m_capacity))
      return false;
    const auto offset = static_cast<const unsigned char*>(address) - reinterpret_cast<const unsigned char*>(items);
    return offset % static_cast<std::ptrdiff_t>(sizeof(T)) == 0;
  }

  std::uint32_t Capacity() const { return m_capacity; }
  /// Items asked for while none was free.
  std::uint64_t Drops() const { return m_drops.load(); }

 private:
  struct Slot {
    std::atomic<std::uint32_t> nextFree{0};     ///< slot + 1 of the next free item, 0 ends it
    std::atomic<std::uint16_t> generation{1};  ///< moves on each time the item comes back
    std::atomic<bool> inUse{false};
  };

  std::uint32_t SlotOf(const T& item) const {
    return static_cast<std::uint32_t>(&item - m_items.get());
  }
  /// `head`'s successor naming `first` (slot + 1, 0 for none) under the next tag.
  static std::uint64_t Tagged(std::uint64_t head, std::uint32_t first) {
    return ((head >> 32) + 1) << 32 | first;
  }

  std::uint32_t m_capacity;
  std::unique_ptr<T[]> m_items;
  std::unique_ptr<Slot[]> m_slots;
  std::atomic<std::uint64_t> m_head{0};  ///< tag << 32 | (slot + 1) of the first free item
  std::atomic<std::uint64_t> m_drops{0};
};

} // namespace rt
