#pragma once
// CMapWordToOb: the framework's map from a 16-bit key to a CObject pointer. It owns its
// entries, not the objects. Iteration (GetStartPosition/GetNextAssoc) and the archive form
// visit the keys in increasing order.
// Archive form: a count (CArchive::WriteCount), then per entry the key (WORD) and the object
// (CArchive::WriteObject). [one thread at a time]

#include "platform/archive/CObject.h"
#include "platform/archive/Position.h"

#include <map>

class CMapWordToOb : public CObject {
  DECLARE_SERIAL(CMapWordToOb)

 public:
  /// `blockSize` is the framework's hash block size (unused: the map is ordered).
  explicit CMapWordToOb(int blockSize = 10);
  CMapWordToOb(const CMapWordToOb&) = delete;
  CMapWordToOb& operator=(const CMapWordToOb&) = delete;

  int GetCount() const { return static_cast<int>(m_map.size()); }
  int GetSize() const { return GetCount(); }
  bool IsEmpty() const { return m_map.empty(); }

  /// True and the object when `key` is present.
  bool Lookup(WORD key, CObject*& object) const;
  /// Sets the object under `key` (the one it replaces is not deleted). Throws std::bad_alloc.
  void SetAt(WORD key, CObject* object) { m_map[key] = object; }
  /// The slot under `key`, made (holding null) when missing.
  CObject*& operator[](WORD key) { return m_map[key]; }
  /// Removes the entry; false when there was none. The object is not deleted.
  bool RemoveKey(WORD key) { return m_map.erase(key) != 0; }
  /// Removes every entry (deletes no object).
  void RemoveAll() { m_map.clear(); }

  /// The position of the smallest key, or null for an empty map.
  POSITION GetStartPosition() const;
  /// Gives the entry at `position` and moves it to the next larger key (null past the last).
  /// Entries may be removed while walking.
  void GetNextAssoc(POSITION& position, WORD& key, CObject*& object) const;

  /// Stores the map, or reads entries and adds them. A key stored twice is an error
  /// (genericException); a failed read leaves the map as it was and deletes the objects it
  /// created.
  void Serialize(CArchive& ar) override;

 private:
  std::map<WORD, CObject*> m_map;
};
