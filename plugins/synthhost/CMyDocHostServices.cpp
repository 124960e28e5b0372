// CMyDoc: the services that DirectX instruments ask of their host: the tempo map, time
// conversion between ticks and samples, and buffers.
#include "plugins/synthhost/CMyDoc.h"

#include "platform/com/TaskMemory.h"
#include "player/TaskMemory.h"

#include <algorithm>
#include <cstring>

namespace synthhost {

namespace {

constexpr LONGLONG kRefTimePerMs = 10'000;
constexpr LONGLONG kRefTimePerSecond = 10'000'000;
constexpr LONG kDefaultTicksPerQuarter = 960;
/// The tempo answered when the player cannot be asked.
constexpr LONG kDefaultTempo = 12000;
constexpr BYTE kTempoMeta = 0x51;

} // namespace

LONG CMyDoc::TicksToMs(LONG ticks) {
  LONGLONG time = 0;
  if (!m_timeConvert || FAILED(m_timeConvert->MPConvertTime(ticks, MPTIME_MUSIC, 0, &time, MPTIME_REFERENCE, 0)))
    return 0;
  return static_cast<LONG>(time / kRefTimePerMs);
}

LONG CMyDoc::MsToTicks(LONG milliseconds) {
  LONGLONG ticks = 0;
  // Reference time counts 100-nanosecond units; in 32 bits this product would overflow from
  // 214,749 ms on.
  if (!m_timeConvert || FAILED(m_timeConvert->MPConvertTime(LONGLONG{milliseconds} * kRefTimePerMs,
                                                            MPTIME_REFERENCE, 0, &ticks, MPTIME_MUSIC, 0)))
    return 0;
  return static_cast<LONG>(ticks);
}

LONG CMyDoc::TicksPerQuarter() {
  DWORD resolution = 0;
  if (!m_timeConvert || FAILED(m_timeConvert->MPGetResolution(MPTIME_MUSIC, &resolution)))
    return kDefaultTicksPerQuarter;
  return static_cast<LONG>(resolution);
}

LONG CMyDoc::CountTempoEvents(LONG tick, LONG* before) {
  *before = 0;
  if (!m_songData) return 0;
  tagMPID id{};
  DWORD cursor = 0;
  _MPTRACKINFO track{};
  _MPBLOCKINFO block{};
  if (FAILED(m_songData->MPGetFirst(&id, MPDATA_TRACK, &track, &cursor, 2)) || id.dwTrackID == 0) return 0;
  // One id is carried down from track to block to events, and the cursor restarts at 0 because
  // each level is a new enumeration.
  cursor = 0;
  if (FAILED(m_songData->MPGetFirst(&id, MPDATA_BLOCK, &block, &cursor, 2)) || id.dwBlockID == 0) return 0;
  LONG count = 0;
  bool stopped = false;
  tagMPEVENT event{};
  cursor = 0;
  for (HRESULT hr = m_songData->MPGetFirst(&id, MPDATA_EVENT, &event, &cursor, MPMETA);
       SUCCEEDED(hr) && id.dwEventID != 0; hr = m_songData->MPGetNext(&id, MPDATA_EVENT, &event, &cursor, MPMETA)) {
    // The bytes must be read before TaskFree releases them. The four are the 0x51 type byte and
    // the three tempo bytes of a MIDI set-tempo event; other meta events are freed too but not
    // counted.
    const bool tempo = event.dwSize == 4 && event.pData && event.pData[0] == kTempoMeta;
    const LONGLONG time = event.rtTime;
    player::TaskFree(event.pData);
    event = {};
    if (!tempo) continue;
    ++count;
    // Only the leading run of earlier events counts here, while the total goes on to the end: with
    // tempos at 0, 1920 and 3840 and tick 2000, before is 2 and the count 3.
    if (!stopped && time < tick)
      ++*before;
    else
      stopped = true;
  }
  return count;
}

LONG CMyDoc::TempoIndexAt(LONG tick) {
  LONG before = 0;
  CountTempoEvents(tick, &before);
  // Turns a number of events into a zero-based index: 2 events before the tick give index 1, and
  // none gives 0 rather than -1.
  return std::max<LONG>(before - 1, 0);
}

LONG CMyDoc::TempoCount() {
  LONG before = 0;
  return CountTempoEvents(0, &before);
}

HRESULT CMyDoc::TempoAt(LONG index, LONG* tick, LONG* tempo) {
  if (!tick || !tempo) return E_FAIL;
  *tick = 0;
  *tempo = kDefaultTempo;
  if (!m_parameters) return S_OK;
  DWORD value[4] = {};
  LONGLONG position = 0;
  if (FAILED(m_parameters->MPGetParameter(MPPARAM_TEMPO, 0, &position, sizeof(value), value))) return S_OK;
  *tick = static_cast<LONG>(value[0]);
  *tempo = static_cast<LONG>(value[2]);
  // Each step asks at the position the previous call returned; index 0 takes no step. A failure or
  // a position that does not advance ends the walk, and tick and tempo keep the last accepted
  // values.
  for (LONG i = 0; i < index; ++i) {
    LONGLONG next = 0;
    if (FAILED(m_parameters->MPGetParameter(MPPARAM_TEMPO, position, &next, sizeof(value), value)) ||
        next <= position)
      break;
    position = next;
    *tick = static_cast<LONG>(value[0]);
    *tempo = static_cast<LONG>(value[2]);
  }
  return S_OK;
}

// Format pairs other than ticks and samples, or samples at rate 0, yield a cleared time marked
// with the wanted format. Without a time converter the time keeps its old value and format, still
// with S_OK.
HRESULT CMyDoc::ConvertSynthTime(SynthTime* time, DWORD wanted) {
  if (!time) return E_FAIL;
  if (time->format == wanted || !m_timeConvert) return S_OK;
  if (time->format == kSynthTimeTicks && wanted == kSynthTimeSamples) {
    LONGLONG reference = 0;
    m_timeConvert->MPConvertTime(static_cast<std::uint32_t>(time->value), MPTIME_MUSIC, 0, &reference,
                                 MPTIME_REFERENCE, 0);
    // Multiplying first keeps the fraction of a second: at 44,100 Hz, 5,000,000 units give 22,050
    // samples, whereas dividing first would give 0.
    time->value = reference * m_sampleRate / kRefTimePerSecond;
    time->format = kSynthTimeSamples;
  } else if (time->format == kSynthTimeSamples && wanted == kSynthTimeTicks && m_sampleRate != 0) {
    LONGLONG ticks = 0;
    m_timeConvert->MPConvertTime(time->value * kRefTimePerSecond / m_sampleRate, MPTIME_REFERENCE, 0, &ticks,
                                 MPTIME_MUSIC, 0);
    time->value = static_cast<std::uint32_t>(ticks);
    time->format = kSynthTimeTicks;
  } else {
    *time = SynthTime{};
    time->format = wanted;
  }
  return S_OK;
}

CMyDoc::SynthBuffer* CMyDoc::FindBuffer(void* handle) {
  // Compares addresses and does not read through the handle, so null or an unknown pointer is
  // simply not found.
  for (SynthBuffer& buffer : m_buffers)
    if (&buffer == handle) return &buffer;
  return nullptr;
}

HRESULT CMyDoc::AllocBuffer(DWORD size, void** handle) {
  if (!handle) return E_FAIL;
  *handle = nullptr;
  void* data = CoTaskMemAlloc(size);
  if (!data) return E_OUTOFMEMORY;
  try {
    // A list does not move its elements, so the address used as the handle holds while other
    // buffers are added.
    m_buffers.push_back({data, size});
  } catch (const std::bad_alloc&) {
    CoTaskMemFree(data);
    return E_OUTOFMEMORY;
  }
  *handle = &m_buffers.back();
  return S_OK;
}

HRESULT CMyDoc::CopyBuffer(void* source, DWORD size, void** handle) {
  const SynthBuffer* from = FindBuffer(source);
  if (!from) return E_INVALIDARG;
  const HRESULT hr = AllocBuffer(size, handle);
  if (FAILED(hr)) return hr;
  // The smaller size limits the copy: 100 bytes into a buffer of 40 copies 40, and 40 into 100
  // also copies 40.
  std::memcpy(static_cast<SynthBuffer*>(*handle)->data, from->data, std::min(size, from->size));
  return S_OK;
}

HRESULT CMyDoc::GetBuffer(void* handle, BYTE** data, DWORD* size) {
  SynthBuffer* buffer = handle && data ? FindBuffer(handle) : nullptr;
  if (!buffer) return E_INVALIDARG;
  *data = static_cast<BYTE*>(buffer->data);
  if (size) *size = buffer->size;
  return S_OK;
}

} // namespace synthhost
