#include "pluginhost/CMPEventNode.h"

#include "platform/rt/RealTimeBlocks.h"
#include "player/TaskMemory.h"

#include <cstring>
#include <cwchar>

namespace pluginhost {

namespace {

/// Copies the extra data of `from` into new task memory in `to` (whose other fields are
/// already a copy of `from`). Data blocks are real-time blocks where one is free, so that
/// copying an event in and out on the audio thread allocates nothing; CoTaskMemFree (and so
/// player::TaskFree) frees either kind.
HRESULT CopyData(const tagMPEVENT& from, tagMPEVENT& to) {
  if (HasDataBlock(from.eStatus) && from.pData && from.dwSize) {
    to.pData = static_cast<BYTE*>(rt::TakeRealTimeBlock(from.dwSize));
    if (!to.pData) to.pData = static_cast<BYTE*>(player::TaskAlloc(from.dwSize));
    if (!to.pData) return E_OUTOFMEMORY;
    std::memcpy(to.pData, from.pData, from.dwSize);
  } else if (from.eStatus == MPWAVE && from.MPWaveFile.pzPath) {
    to.MPWaveFile.pzPath = player::TaskStrDup(from.MPWaveFile.pzPath);
    if (!to.MPWaveFile.pzPath) return E_OUTOFMEMORY;
  }
  return S_OK;
}

} // namespace

HRESULT CMPEventNode::SetEvent(const tagMPEVENT& from) {
  FreeData();
  tagMPEVENT copy = from;
  copy.pUnkExtData = nullptr;  // extension objects do not travel through queues
  if (HasDataBlock(from.eStatus)) {
    copy.pData = nullptr;
  } else if ((from.eStatus & MPEVENT_LONG_MASK) && from.eStatus != MPWAVE) {
    // A long kind the node does not know keeps no data: the pointer is the caller's, and a
    // later reader frees the data of every long kind.
    copy.pData = nullptr;
    copy.dwSize = 0;
  }
  if (from.eStatus == MPWAVE) copy.MPWaveFile.pzPath = nullptr;
  const HRESULT hr = CopyData(from, copy);
  if (FAILED(hr)) return hr;
  event = copy;
  return S_OK;
}

HRESULT CMPEventNode::GetEvent(tagMPEVENT& to) const {
  tagMPEVENT copy = event;
  if (HasDataBlock(event.eStatus)) copy.pData = nullptr;
  if (event.eStatus == MPWAVE) copy.MPWaveFile.pzPath = nullptr;
  const HRESULT hr = CopyData(event, copy);
  if (FAILED(hr)) return hr;
  to = copy;
  return S_OK;
}

void CMPEventNode::FreeData() {
  if (HasDataBlock(event.eStatus)) {
    player::TaskFree(event.pData);
  } else if (event.eStatus == MPWAVE) {
    player::TaskFree(event.MPWaveFile.pzPath);
  }
  const LONGLONG time = event.rtTime;
  event = tagMPEVENT{};
  event.eStatus = MPNULL;
  event.rtTime = time;
}

} // namespace pluginhost
