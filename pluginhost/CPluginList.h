#pragma once
// CPluginList: a locked list of plug-in entries that owns them. The application's enumerator
// is one; every plug-in manager holds another for its connected plug-ins. Adding, inserting
// and removing hold the list's critical section; searches walk without it (all of them run on
// the user-interface thread).
//
// Real-time threads (the audio thread, MIDI input) never wait for the section, which the
// transport holds through a window's pass: they walk a copy of the entries that every change
// publishes (RealtimeEntries, a reader of an rt::Published copy). A change returns only once
// every walk that could see the copy it replaced has ended, so an entry a walk sees stays
// alive until the walk ends; a walk lasts one block or one input pass, and only the thread
// that changes the list waits for it.

#include "platform/archive/CObList.h"
#include "platform/rt/Published.h"
#include "platform/sys/CriticalSection.h"
#include "pluginhost/CPluginTable.h"

#include <string_view>
#include <vector>

namespace pluginhost {

class CPluginList {
 public:
  CPluginList() = default;
  /// Removes every entry (RemoveAllEntries).
  virtual ~CPluginList();
  CPluginList(const CPluginList&) = delete;
  CPluginList& operator=(const CPluginList&) = delete;

  /// Add the entry, which the list then owns. When memory runs out the entry is deleted and
  /// the add returns no position (the inserts return nothing in any case). [UI thread]
  virtual POSITION AddHead(CPluginTable* entry);
  virtual POSITION AddTail(CPluginTable* entry);
  virtual void InsertBefore(POSITION position, CPluginTable* entry);
  virtual void InsertAfter(POSITION position, CPluginTable* entry);

  /// Removes the entry at `position` and deletes it. [UI thread]
  void RemoveEntry(POSITION position);
  /// Deletes every entry. A window-bound entry with a window only has its window destroyed:
  /// the frame's destruction removes and deletes it through its manager. Entries still in the
  /// list after the walk are deleted too. [UI thread]
  void RemoveAllEntries();
  /// Moves every entry of `other` to the end of this list, leaving `other` empty.
  void TakeAll(CPluginList& other);

  /// The first entry whose Type shares a bit with `typeMask` and whose NativeType shares a bit
  /// with `nativeMask` (a mask of -1 accepts any non-zero field), or null.
  CPluginTable* FindByType(DWORD typeMask, DWORD nativeMask) const;
  /// The first entry whose CLSID text equals `clsid` exactly (case matters); null for an
  /// empty text or no match.
  CPluginTable* FindByClsid(std::string_view clsid) const;
  /// The position of `entry`, or null when it is not in the list.
  POSITION Find(const CPluginTable* entry) const { return m_list.Find(entry); }

  int GetCount() const { return m_list.GetCount(); }
  bool IsEmpty() const { return m_list.IsEmpty(); }
  POSITION GetHeadPosition() const { return m_list.GetHeadPosition(); }
  /// The entry at `position`, moving it to the next.
  CPluginTable* GetNext(POSITION& position) const {
    return static_cast<CPluginTable*>(m_list.GetNext(position));
  }
  /// The list's critical section: held while an entry is added or removed and by the
  /// transport's walk of a window.
  sys::CriticalSection& Section() const { return m_section; }
  CPluginTable* GetAt(POSITION position) const {
    return static_cast<CPluginTable*>(m_list.GetAt(position));
  }

 private:
  friend class RealtimeEntries;
  using Entries = std::vector<CPluginTable*>;

  template <class Add>
  POSITION Guarded(CPluginTable* entry, Add add);
  /// Takes the entry at `position` out of the list and out of the real-time walks. [under the
  /// section]
  CPluginTable* Unlist(POSITION position);
  /// Publishes the list's entries to real-time walks and frees the copy they replace once no
  /// walk reads it. Without memory for the copy a null copy is published: the walks see no
  /// entry. [under the section]
  void Publish();

  mutable sys::CriticalSection m_section;
  CObList m_list{10};
  rt::Published<Entries> m_published;
};

/// A walk of a list's entries on a real-time thread: no lock, no allocation. It sees the
/// entries the list published last; none of them is deleted before the walk ends.
class RealtimeEntries {
 public:
  explicit RealtimeEntries(const CPluginList& list) : m_read(list.m_published) {}

  CPluginTable* const* begin() const { return Entries() ? Entries()->data() : nullptr; }
  CPluginTable* const* end() const { return Entries() ? Entries()->data() + Entries()->size() : nullptr; }

 private:
  /// The copy read; null when the list had no memory for it.
  const CPluginList::Entries* Entries() const { return m_read.operator->(); }

  rt::Published<CPluginList::Entries>::Reader m_read;
};

} // namespace pluginhost
