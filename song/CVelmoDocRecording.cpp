// The document's recording glue: the recorder's start and stop, the two queues that carry
// played and plug-in events from their threads to the user-interface thread, and the messages
// of audio result codes.
#include "song/CVelmoDoc.h"

#include "platform/com/TaskMemory.h"
#include "song/AudioErrorMessages.h"

#include <cstring>

namespace song {
namespace {

constexpr std::uint32_t kInputEventMessage = 1255;
constexpr std::uintptr_t kCodeRecordQueued = 0;
constexpr std::uintptr_t kCodeAsyncQueued = 1;
constexpr std::uint32_t kRecordTypePunch = 2;
constexpr std::uint32_t kErrorPunchRange = 8192;

bool OwnsData(std::uint32_t type) {
  return type == MPSYS_EX1 || type == MPSYS_EX2 || type == MPMETA;
}

/// A copy that owns its data block; false when the block cannot be copied.
bool CopyEvent(const tagMPEVENT& in, tagMPEVENT& out) {
  out = in;
  out.pUnkExtData = nullptr;  // the extension object is not kept past the call
  if (!OwnsData(in.eStatus)) return true;
  out.pData = nullptr;
  if (in.dwSize == 0 || in.pData == nullptr) return true;
  out.pData = static_cast<BYTE*>(CoTaskMemAlloc(in.dwSize));
  if (out.pData == nullptr) return false;
  std::memcpy(out.pData, in.pData, in.dwSize);
  return true;
}

void FreeEvent(tagMPEVENT& e) {
  if (OwnsData(e.eStatus)) CoTaskMemFree(e.pData);
  e.pData = nullptr;
}

bool IsAsyncType(std::uint32_t type) {
  const bool channelKind = type >= MPNRPN && type <= MPPITCH_BEND && (type & (type - 1)) == 0;
  return channelKind || type == MPSYS_EX1 || type == MPMETA;
}

} // namespace

bool CVelmoDoc::StartRecorder() {
  if (m_recorderActive) return true;
  const RecordSettings& r = m_player.record;
  if (r.type == kRecordTypePunch && r.punchIn >= r.punchOut) {
    ReportAudioError(kErrorPunchRange);
    return false;
  }
  // Armed audio tracks need the audio device: refused before the recorder (and the takes it
  // starts in the engine) is made.
  if (!EngineMayRecordAudio()) return false;
  if (!m_services->CreateRecorder(r.mode, r.type)) return false;
  m_recorderActive = true;
  return true;
}

int CVelmoDoc::StopRecorder() {
  if (m_recorderActive) m_services->DeleteRecorder();
  m_recorderActive = false;
  SetAudioRecording(false);
  return 1;
}

int CVelmoDoc::QueueRecordEvent(const tagMPEVENT& event) {
  if (!m_recorderActive) return 1;
  tagMPEVENT copy;
  if (!CopyEvent(event, copy)) return 1;
  try {
    std::lock_guard<std::mutex> lock(m_recordQueueLock);
    m_recordQueue.push_back(copy);
  } catch (const std::bad_alloc&) {
    FreeEvent(copy);
    return 1;
  }
  m_services->PostNotify(kInputEventMessage, kCodeRecordQueued, 0);
  return 1;
}

bool CVelmoDoc::QueueAsyncEvent(const tagMPEVENT& event) {
  if (!m_core) return false;
  if (!m_recorderActive) return true;
  if (!IsAsyncType(event.eStatus)) return false;
  tagMPEVENT copy;
  if (!CopyEvent(event, copy)) return false;
  copy.rtTime = GetPlayPosition();
  try {
    std::lock_guard<std::mutex> lock(m_recordQueueLock);
    m_asyncQueue.push_back(copy);
  } catch (const std::bad_alloc&) {
    FreeEvent(copy);
    return false;
  }
  m_services->PostNotify(kInputEventMessage, kCodeAsyncQueued, 0);
  return true;
}

void CVelmoDoc::DrainOne(std::deque<tagMPEVENT>& queue, bool async) {
  tagMPEVENT event;
  {
    std::lock_guard<std::mutex> lock(m_recordQueueLock);
    if (queue.empty()) return;
    event = queue.front();
    queue.pop_front();
  }
  if (m_recorderActive) {
    if (async)
      m_services->RecorderAsyncInput(event);
    else
      m_services->RecorderInput(event);
  }
  FreeEvent(event);
}

void CVelmoDoc::DrainRecordInput() { DrainOne(m_recordQueue, false); }
void CVelmoDoc::DrainAsyncEvent() { DrainOne(m_asyncQueue, true); }

std::size_t CVelmoDoc::RecordQueueCount() const {
  std::lock_guard<std::mutex> lock(m_recordQueueLock);
  return m_recordQueue.size() + m_asyncQueue.size();
}

int CVelmoDoc::ReportAudioError(std::uint32_t code) {
  for (const AudioErrorMessage& m : kAudioErrorMessages) {
    if (m.code != code) continue;
    m_services->ShowMessage(m.stringId, kMbIconWarning | kMbOk);
    return 0;
  }
  return 1;
}

} // namespace song
