#pragma once
// CObList: the framework's doubly linked list of CObject pointers, walked with POSITIONs.
// The list owns its nodes, not the objects: whoever fills it deletes the objects.
// Archive form: a count (CArchive::WriteCount), then each object (CArchive::WriteObject).
// [one thread at a time]

#include "platform/archive/CObject.h"
#include "platform/archive/Position.h"

#include <cstddef>

class CObList : public CObject {
  DECLARE_SERIAL(CObList)

 public:
  /// `blockSize` is the framework's node allocation block; nodes are allocated one by one.
  explicit CObList(int blockSize = 10);
  ~CObList() override;
  CObList(const CObList&) = delete;
  CObList& operator=(const CObList&) = delete;

  int GetCount() const { return static_cast<int>(m_count); }
  int GetSize() const { return GetCount(); }
  bool IsEmpty() const { return m_count == 0; }

  /// The first and last objects; the list must not be empty (asserted).
  CObject*& GetHead();
  CObject* GetHead() const;
  CObject*& GetTail();
  CObject* GetTail() const;
  /// Unlinks and returns the first / last object; the list must not be empty.
  CObject* RemoveHead();
  CObject* RemoveTail();

  /// Adds an object; returns its position. Throws std::bad_alloc, leaving the list as it was.
  POSITION AddHead(CObject* object);
  POSITION AddTail(CObject* object);
  /// Appends copies of the pointers of `other`.
  void AddTail(const CObList& other);
  /// Inserts before / after `position` (null: at the head / tail).
  POSITION InsertBefore(POSITION position, CObject* object);
  POSITION InsertAfter(POSITION position, CObject* object);
  /// Unlinks every element (deletes no object).
  void RemoveAll();
  /// Unlinks the element at `position` (not null); the object is not deleted.
  void RemoveAt(POSITION position);

  POSITION GetHeadPosition() const;
  POSITION GetTailPosition() const;
  /// Returns the object at `position` and moves it to the next (previous) element, or null.
  CObject*& GetNext(POSITION& position);
  CObject* GetNext(POSITION& position) const;
  CObject*& GetPrev(POSITION& position);
  CObject* GetPrev(POSITION& position) const;
  CObject*& GetAt(POSITION position);
  CObject* GetAt(POSITION position) const;
  void SetAt(POSITION position, CObject* object);
  /// The position of the first element holding `object` after `startAfter` (null: from the
  /// head), or null.
  POSITION Find(const CObject* object, POSITION startAfter = nullptr) const;
  /// The position of the element with 0-based index `index`, or null when out of range.
  POSITION FindIndex(int index) const;

  /// Moves every element of `other` to the end of this list, leaving `other` empty.
  void TakeAll(CObList& other);

  /// Stores the list, or reads objects and appends them. A failed read leaves the list as it
  /// was and deletes the objects it created; objects it only referenced are left alone.
  void Serialize(CArchive& ar) override;

 private:
  struct Node {
    Node* next;
    Node* prev;
    CObject* data;
  };
  static Node* ToNode(POSITION p) { return reinterpret_cast<Node*>(p); }
  static POSITION ToPosition(Node* n) { return reinterpret_cast<POSITION>(n); }
  POSITION Link(Node* prev, Node* next, CObject* object);

  Node* m_head = nullptr;
  Node* m_tail = nullptr;
  std::size_t m_count = 0;
};
