/*
 * Keeps a doubly linked chain of object pointers, using node addresses as positions. Insertion of
 * a single object goes through Link and removal of one through RemoveAt, which keep the head, the
 * tail and the count in step; an empty list has both ends null and a count of zero. Loading builds
 * a second list and splices it on with TakeAll once the last object has been read.
 */
#include "platform/archive/CObList.h"

#include "platform/archive/CArchive.h"
#include "platform/archive/internal/LoadedObjects.h"

#include <cassert>
#include <utility>

IMPLEMENT_SERIAL(CObList, CObject, 0)

CObList::CObList(int) {}

CObList::~CObList() { RemoveAll(); }

CObject*& CObList::GetHead() {
  assert(m_head);
  return m_head->data;
}
CObject* CObList::GetHead() const {
  assert(m_head);
  return m_head->data;
}
CObject*& CObList::GetTail() {
  assert(m_tail);
  return m_tail->data;
}
CObject* CObList::GetTail() const {
  assert(m_tail);
  return m_tail->data;
}

CObject* CObList::RemoveHead() {
  // The pointer is fetched first because RemoveAt deletes the node that holds it.
  CObject* object = GetHead();
  RemoveAt(ToPosition(m_head));
  return object;
}

CObject* CObList::RemoveTail() {
  CObject* object = GetTail();
  RemoveAt(ToPosition(m_tail));
  return object;
}

// Puts a new node between two neighbours, where a null neighbour means that end of the list, so
// the head or tail pointer is set instead. On an empty list both are null and the node becomes
// head and tail. The allocation comes before any change, so a throw leaves the list untouched.
POSITION CObList::Link(Node* prev, Node* next, CObject* object) {
  Node* node = new Node{next, prev, object};
  (prev ? prev->next : m_head) = node;
  (next ? next->prev : m_tail) = node;
  ++m_count;
  return ToPosition(node);
}

POSITION CObList::AddHead(CObject* object) { return Link(nullptr, m_head, object); }

POSITION CObList::AddTail(CObject* object) { return Link(m_tail, nullptr, object); }

void CObList::AddTail(const CObList& other) {
  for (Node* n = other.m_head; n; n = n->next) AddTail(n->data);
}

POSITION CObList::InsertBefore(POSITION position, CObject* object) {
  if (!position) return AddHead(object);
  Node* at = ToNode(position);
  return Link(at->prev, at, object);
}

POSITION CObList::InsertAfter(POSITION position, CObject* object) {
  if (!position) return AddTail(object);
  Node* at = ToNode(position);
  return Link(at, at->next, object);
}

void CObList::RemoveAll() {
  // The exchange steps `n` to the next node before the old one is deleted, so no freed node is
  // read.
  for (Node* n = m_head; n;) delete std::exchange(n, n->next);
  m_head = m_tail = nullptr;
  m_count = 0;
}

void CObList::RemoveAt(POSITION position) {
  assert(position);
  Node* node = ToNode(position);
  (node->prev ? node->prev->next : m_head) = node->next;
  (node->next ? node->next->prev : m_tail) = node->prev;
  delete node;
  --m_count;
}

POSITION CObList::GetHeadPosition() const { return ToPosition(m_head); }
POSITION CObList::GetTailPosition() const { return ToPosition(m_tail); }

CObject*& CObList::GetNext(POSITION& position) {
  Node* node = ToNode(position);
  // The position moves on before the caller gets the object, so the caller may then remove the
  // element just visited. The position must not be null on entry.
  position = ToPosition(node->next);
  return node->data;
}
CObject* CObList::GetNext(POSITION& position) const {
  return const_cast<CObList*>(this)->GetNext(position);
}
CObject*& CObList::GetPrev(POSITION& position) {
  Node* node = ToNode(position);
  position = ToPosition(node->prev);
  return node->data;
}
CObject* CObList::GetPrev(POSITION& position) const {
  return const_cast<CObList*>(this)->GetPrev(position);
}
CObject*& CObList::GetAt(POSITION position) { return ToNode(position)->data; }
CObject* CObList::GetAt(POSITION position) const { return ToNode(position)->data; }
void CObList::SetAt(POSITION position, CObject* object) { ToNode(position)->data = object; }

POSITION CObList::Find(const CObject* object, POSITION startAfter) const {
  // Searching starts one past `startAfter`, so passing back the last result finds the next
  // duplicate.
  for (Node* n = startAfter ? ToNode(startAfter)->next : m_head; n; n = n->next) {
    if (n->data == object) return ToPosition(n);
  }
  return nullptr;
}

POSITION CObList::FindIndex(int index) const {
  if (index < 0) return nullptr;
  Node* n = m_head;
  // Stops early when the list runs out: index 3 in a list of three leaves `n` null, which becomes
  // the null position.
  for (int i = 0; n && i < index; ++i) n = n->next;
  return ToPosition(n);
}

void CObList::TakeAll(CObList& other) {
  if (!other.m_head) return;
  if (m_tail) {
    m_tail->next = other.m_head;
    other.m_head->prev = m_tail;
  } else {
    m_head = other.m_head;
  }
  m_tail = other.m_tail;
  m_count += other.m_count;
  // Without this reset both lists would own the same nodes and delete them twice.
  other.m_head = other.m_tail = nullptr;
  other.m_count = 0;
}

void CObList::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar.WriteCount(m_count);
    for (Node* n = m_head; n; n = n->next) ar.WriteObject(n->data);
    return;
  }
  const DWORD count = ar.ReadCount();
  // Every element takes at least its two-byte tag.
  ar.EnsureAvailable(std::uint64_t{count} * 2, "a list of " + std::to_string(count) + " objects");
  CObList loaded;
  archive::internal::LoadedObjects created;
  for (DWORD i = 0; i < count; ++i) loaded.AddTail(created.Read(ar));
  // The objects are released from cleanup only after the last read; TakeAll then just relinks
  // pointers and cannot throw.
  created.Keep();
  TakeAll(loaded);
}
