/*
 * Stores one block's records by value in arrival order: Add fills, Count and Get read by index,
 * and Clear makes room for the next block.
 */
#include "plugins/synthhost/CDxiMidiQueue.h"

namespace synthhost {

HRESULT CDxiMidiQueue::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_IUnknown || iid == IDxiMidiQueue::kIid) {
    *object = static_cast<IDxiMidiQueue*>(this);
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

HRESULT CDxiMidiQueue::Add(const DxiMidiRecord* record) {
  if (!record) return E_POINTER;
  // Stopping at the reserved size keeps push_back from reallocating, which would allocate and move
  // the records.
  if (m_records.size() >= kCapacity) return E_OUTOFMEMORY;
  m_records.push_back(*record);
  return S_OK;
}

HRESULT CDxiMidiQueue::Count(DWORD* count) {
  if (!count) return E_POINTER;
  *count = static_cast<DWORD>(m_records.size());
  return S_OK;
}

HRESULT CDxiMidiQueue::Get(DWORD index, DxiMidiRecord* record) {
  if (!record || index >= m_records.size()) return E_FAIL;
  *record = m_records[index];
  return S_OK;
}

} // namespace synthhost
