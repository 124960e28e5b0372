#pragma once
// PosList<T>: a doubly linked list of owned objects addressed by positions, the handles of their
// slots. A position stays valid while its object stays in the list; taking an object out frees
// the slot, and putting it into another list (or back) gives it a new position. Undo records
// and selections hold positions and are re-pointed whenever an object moves between lists.
// Freed slots are kept for the list's next insertions (a position may thus come back naming
// another object) and given back to the pool (platform/rt/SlabPool.h) when the list is emptied
// with DeleteAll.

#include "platform/rt/PooledStock.h"
#include "platform/rt/SlabPool.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace song {

/// The slot of one object in a PosList. Only PosList and the handle table look inside.
struct ListNodeBase {
  ListNodeBase* prev = nullptr;
  ListNodeBase* next = nullptr;
  std::uint32_t handle = 0;  ///< 32-bit handle issued for this slot, 0 while none was asked for
  std::uint64_t list = 0;    ///< identity of the list holding the slot, 0 while it is free
};

/// Names one slot of some list; null means none.
using Position = ListNodeBase*;

/// Frees the 32-bit handle of a slot that goes away (PositionHandles.cpp).
void RetireHandle(ListNodeBase* node);

/// A new list identity, never 0 and never handed out twice. [any thread]
std::uint64_t NextListIdentity();

template <class T>
class PosList {
  struct Node;

 public:
  /// Memory for slots of lists of T, taken from the pool a batch at a time (see AddTail).
  using SlotStock = rt::PooledStock<sizeof(ListNodeBase) + sizeof(std::unique_ptr<T>)>;

  PosList() : m_identity(NextListIdentity()) {}
  PosList(const PosList&) = delete;
  PosList& operator=(const PosList&) = delete;
  ~PosList() { DeleteAll(); }

  std::size_t GetCount() const { return m_count; }
  bool IsEmpty() const { return m_count == 0; }
  Position GetHeadPosition() const { return m_head; }
  Position GetTailPosition() const { return m_tail; }

  /// The object at `pos` (not null).
  T* GetAt(Position pos) const { return static_cast<Node*>(pos)->object.get(); }
  /// The object at `pos`; `pos` moves to the next slot (null after the last).
  T* GetNext(Position& pos) const {
    T* object = GetAt(pos);
    pos = pos->next;
    return object;
  }
  /// The object at `pos`; `pos` moves to the previous slot (null before the first).
  T* GetPrev(Position& pos) const {
    T* object = GetAt(pos);
    pos = pos->prev;
    return object;
  }
  static Position Next(Position pos) { return pos->next; }
  static Position Prev(Position pos) { return pos->prev; }

  /// Inserts after `after` (at the head when null). Throws std::bad_alloc.
  Position InsertAfter(Position after, std::unique_ptr<T> object) {
    Node* node = TakeSlot();
    node->object = std::move(object);
    node->prev = after;
    node->next = after ? after->next : m_head;
    Link(node);
    return node;
  }
  /// Inserts before `before` (at the tail when null). Throws std::bad_alloc.
  Position InsertBefore(Position before, std::unique_ptr<T> object) {
    return InsertAfter(before ? before->prev : m_tail, std::move(object));
  }
  /// Inserts at the tail. Throws std::bad_alloc.
  Position AddTail(std::unique_ptr<T> object) { return LinkTail(TakeSlot(), std::move(object)); }
  /// Inserts at the tail, in a freed slot of the list or else in a slot from `slotStock`: for a
  /// reader that appends many objects in a row. Throws std::bad_alloc.
  Position AddTail(std::unique_ptr<T> object, SlotStock& slotStock);
  Position AddHead(std::unique_ptr<T> object) { return InsertAfter(nullptr, std::move(object)); }

  /// When no freed slot is waiting, takes `batch` slots (at most kMaxSlotBatch) from the pool
  /// in one go for the next insertions: for a reader that inserts many objects in a row. The
  /// slots stay with the list until DeleteAll. Throws std::bad_alloc.
  void StockSlots(std::size_t batch) {
    if (m_free) return;
    void* blocks[kMaxSlotBatch];
    const std::size_t given =
        rt::AllocatePooledObjects(sizeof(Node), blocks, batch < kMaxSlotBatch ? batch : kMaxSlotBatch);
    if (given == 0) throw std::bad_alloc();
    for (std::size_t i = 0; i < given; ++i) {
      Node* node = ::new (blocks[i]) Node;
      node->next = m_free;
      m_free = node;
    }
  }
  static constexpr std::size_t kMaxSlotBatch = 256;

  /// Takes the object out of the list and frees its slot.
  std::unique_ptr<T> RemoveAt(Position pos) {
    Node* node = static_cast<Node*>(pos);
    (node->prev ? node->prev->next : m_head) = node->next;
    (node->next ? node->next->prev : m_tail) = node->prev;
    --m_count;
    std::unique_ptr<T> object = std::move(node->object);
    if (node->handle) RetireHandle(node);
    node->list = 0;
    node->prev = nullptr;
    node->next = m_free;
    m_free = node;
    return object;
  }

  /// True when `pos` is a slot holding an object of this list (constant time); a position of
  /// another list, a freed slot and null give false.
  bool Contains(Position pos) const { return pos && pos->list == m_identity; }

  /// The position of `object`, null when it is not in the list (linear).
  Position Find(const T* object) const {
    for (Position p = m_head; p; p = p->next)
      if (GetAt(p) == object) return p;
    return nullptr;
  }
  /// The position of the 0-based index, null when out of range (linear).
  Position FindIndex(std::size_t index) const {
    Position p = m_head;
    while (p && index--) p = p->next;
    return p;
  }
  /// The 0-based index of `pos` in this list, -1 when it is not one of its slots (linear).
  std::ptrdiff_t IndexOf(Position pos) const {
    std::ptrdiff_t i = 0;
    for (Position p = m_head; p; p = p->next, ++i)
      if (p == pos) return i;
    return -1;
  }

  /// Exchanges the contents of two lists (positions stay valid and move with their objects).
  void Swap(PosList& other) {
    std::swap(m_head, other.m_head);
    std::swap(m_tail, other.m_tail);
    std::swap(m_count, other.m_count);
    std::swap(m_free, other.m_free);
    std::swap(m_identity, other.m_identity);
  }

  /// Deletes every object, empties the list and frees its slots.
  void DeleteAll() {
    while (m_head) RemoveAt(m_head);
    while (m_free) {
      Node* node = m_free;
      m_free = static_cast<Node*>(node->next);
      delete node;
    }
  }

 private:
  struct Node : ListNodeBase, rt::Pooled {
    std::unique_ptr<T> object;
  };
  static_assert(sizeof(Node) == sizeof(ListNodeBase) + sizeof(std::unique_ptr<T>),
                "a slot stock's blocks are the size of a slot");

  // A freed slot, else a new one. Throws std::bad_alloc.
  Node* TakeSlot() {
    Node* node = m_free;
    if (!node) return new Node;
    m_free = static_cast<Node*>(node->next);
    return node;
  }
  // Puts the slot `node`, holding `object`, at the tail.
  Position LinkTail(Node* node, std::unique_ptr<T> object) {
    node->object = std::move(object);
    node->prev = m_tail;
    node->next = nullptr;
    (m_tail ? m_tail->next : m_head) = node;
    m_tail = node;
    node->list = m_identity;
    ++m_count;
    return node;
  }
  void Link(Node* node) {
    (node->prev ? node->prev->next : m_head) = node;
    (node->next ? node->next->prev : m_tail) = node;
    node->list = m_identity;
    ++m_count;
  }
  Position m_head = nullptr;
  Position m_tail = nullptr;
  std::size_t m_count = 0;
  Node* m_free = nullptr;  ///< freed slots, linked through `next`
  std::uint64_t m_identity;  ///< moves with the slots on Swap
};

template <class T>
Position PosList<T>::AddTail(std::unique_ptr<T> object, SlotStock& slotStock) {
  Node* node = m_free;
  if (node) {
    m_free = static_cast<Node*>(node->next);
  } else {
    void* memory = slotStock.Take();
    if (!memory) throw std::bad_alloc();
    node = ::new (memory) Node;
  }
  return LinkTail(node, std::move(object));
}

} // namespace song
