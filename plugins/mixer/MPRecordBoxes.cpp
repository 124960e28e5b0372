/*
 * Copies, releases and compares the player contract's records, which are plain structs that own a
 * counted interface and task memory. Templates serve the track and block boxes alike, while the
 * event box branches on the event's kind, because the kind decides which pointer is owned. A copy
 * is completed before the old contents are released, so a failed allocation leaves the target as
 * it was.
 */
#include "plugins/mixer/MPRecordBoxes.h"

#include "platform/sys/CodePage.h"
#include "player/TaskMemory.h"

#include <cstring>
#include <cwctype>
#include <new>

namespace mixer {

namespace {

template <class Record>
void Zero(Record& record) {
  std::memset(static_cast<void*>(&record), 0, sizeof record);
}

OLECHAR* CopyName(const OLECHAR* name) {
  if (!name) return nullptr;
  OLECHAR* copy = player::TaskStrDup(name);
  if (!copy) throw std::bad_alloc();
  return copy;
}

template <class Record>
void ClearRecord(Record& record) {
  if (record.pUnkExtData) record.pUnkExtData->Release();
  player::TaskFree(record.pszName);
  Zero(record);
}

template <class Record>
void AssignRecord(Record& to, const Record& from) {
  // The flat copy borrows from's pointers until the name is duplicated and the reference counted.
  // CopyName can throw, so it comes before AddRef; ClearRecord comes last, so a record may be
  // assigned to itself.
  Record copy = from;
  copy.pszName = CopyName(from.pszName);
  if (copy.pUnkExtData) copy.pUnkExtData->AddRef();
  ClearRecord(to);
  to = copy;
}

bool SameText(const OLECHAR* a, const OLECHAR* b) {
  // Null equals only null, not an empty string.
  if (!a || !b) return a == b;
  for (; *a && *b; ++a, ++b)
    if (std::towlower(static_cast<wint_t>(*a)) != std::towlower(static_cast<wint_t>(*b))) return false;
  // Both texts must end together: "ab" against "abc" stops at the terminator and differs.
  return *a == *b;
}

constexpr DWORD kShortKinds = 0xFFF;

}  // namespace

// ---- Track and block records -----------------------------------------------------------

CMPTrackInfoBox::CMPTrackInfoBox() { Zero(m_info); }
void CMPTrackInfoBox::Clear() { ClearRecord(m_info); }
void CMPTrackInfoBox::Assign(const _MPTRACKINFO& info) { AssignRecord(m_info, info); }

std::size_t CMPTrackInfoBox::NameLength() const {
  return m_info.pszName ? sys::LegacyFromWide(m_info.pszName).size() : 0;
}

void CMPTrackInfoBox::SetName(const OLECHAR* text) {
  // Copying before freeing lets text be the current name itself.
  OLECHAR* copy = CopyName(text);
  player::TaskFree(m_info.pszName);
  m_info.pszName = copy;
}

CMPBlockInfoBox::CMPBlockInfoBox() { Zero(m_info); }
void CMPBlockInfoBox::Clear() { ClearRecord(m_info); }
void CMPBlockInfoBox::Assign(const _MPBLOCKINFO& info) { AssignRecord(m_info, info); }

// ---- Events ----------------------------------------------------------------------------

CMPEventBox::CMPEventBox() { Zero(m_event); }

void CMPEventBox::Clear() {
  ClearMPEvent(m_event);
  Zero(m_event);
}

void CMPEventBox::Assign(const tagMPEVENT& event) {
  tagMPEVENT copy = event;
  const DWORD kind = static_cast<DWORD>(event.eStatus);
  if (kind == MPWAVE) {
    copy.MPWaveFile.pzPath = CopyName(event.MPWaveFile.pzPath);
  } else if (kind & MPEVENT_LONG_MASK) {
    copy.pData = nullptr;
    if (event.pData && event.dwSize) {
      copy.pData = static_cast<BYTE*>(player::TaskAlloc(event.dwSize));
      if (!copy.pData) throw std::bad_alloc();
      std::memcpy(copy.pData, event.pData, event.dwSize);
    } else {
      copy.dwSize = 0;
    }
  } else if (!(kind & kShortKinds)) {
    // An event of neither kind must not keep the source's wave path pointer, which this box does
    // not own.
    std::memset(static_cast<void*>(&copy.MPWaveFile), 0, sizeof copy.MPWaveFile);
  }
  // Counted after the last step that can throw and before Clear, which may release the same
  // object.
  if (copy.pUnkExtData) copy.pUnkExtData->AddRef();
  Clear();
  m_event = copy;
}

int CMPEventBox::Compare(const tagMPEVENT& e) const {
  if (e.eStatus != m_event.eStatus) return -1;
  const DWORD kind = static_cast<DWORD>(e.eStatus);
  if (kind == MPWAVE) return SameText(e.MPWaveFile.pzPath, m_event.MPWaveFile.pzPath) ? 0 : -1;
  if (kind & MPEVENT_LONG_MASK) {
    if (e.dwSize != m_event.dwSize) return -1;
    if (!e.dwSize) return 0;
    // With equal non-zero sizes, two null pointers match and a single null one differs.
    if (!e.pData || !m_event.pData) return e.pData == m_event.pData ? 0 : -1;
    return std::memcmp(e.pData, m_event.pData, e.dwSize) == 0 ? 0 : -1;
  }
  if (kind & kShortKinds)
    return e.lLength == m_event.lLength && e.byPost1 == m_event.byPost1 && e.byPost2 == m_event.byPost2 &&
                   e.byPost3 == m_event.byPost3 && e.byPost4 == m_event.byPost4
               ? 0
               : -1;
  return 0;
}

}  // namespace mixer
