// DirectX instruments: a filter attached to the adapter, fed the MIDI of its own port.
#include "plugins/synthhost/ComInstrumentHosting.h"

#include "platform/com/ComRuntime.h"
#include "player/TaskMemory.h"
#include "plugins/synthhost/CMyDoc.h"
#include "plugins/synthhost/CSynthTable.h"
#include "plugins/synthhost/MidiRecords.h"

#include <new>

namespace synthhost {

// Each object goes into the entry's state as soon as it exists, so a false return can leave some
// of them set; UnloadDxi releases a partly filled state too.
bool ConnectDxi(CSynthTable& entry, DWORD classContext, bool registerPort) {
  CMyDoc* owner = entry.Owner();
  DxiState& d = entry.Dxi();
  if (!owner) return false;
  if (FAILED(com::CreateInstance(kClsidDxiAdapter, d.adapter)) || !d.adapter) return false;
  const std::optional<GUID> clsid = com::ParseGuid(entry.Info().clsid);
  if (!clsid || FAILED(com::CreateInstance(*clsid, d.filter, classContext)) || !d.filter) return false;
  if (FAILED(d.filter.As(d.synth)) || !d.synth) return false;
  if (FAILED(d.synth->SetHost(owner->HostUnknown()))) return false;
  if (FAILED(d.adapter->Attach(d.filter.Get(), entry.SampleRate(), entry.BlockSize()))) return false;
  try {
    d.queue = std::make_unique<CDxiMidiQueue>();
  } catch (const std::bad_alloc&) {
    return false;
  }
  // The port's result is not checked: a failed registration does not fail the connect.
  if (registerPort) entry.RegisterPort();
  return SUCCEEDED(d.synth->Start(0));
}

HRESULT DeliverDxiEvents(CSynthTable& entry, IMPEventList* list, const void* window) {
  DxiState& d = entry.Dxi();
  if (!list || !(WindowFlags(window) & kWindowAudioBlock) || !d.queue || !d.synth || !entry.Owner()) return E_FAIL;
  // The queue lives as long as the instrument, so the last block's records must go before new ones
  // are added.
  d.queue->Clear();
  DWORD position = 0;
  DWORD cursor = 0;
  tagMPEVENT event{};
  HRESULT hr = list->MPGetFirst(&position, &event, &cursor, MPEVENT_ALL_MASK);
  // The walk ends on a failure code or when the position comes back as 0.
  for (; SUCCEEDED(hr) && position != 0; hr = list->MPGetNext(&position, &event, &cursor, MPEVENT_ALL_MASK)) {
    // The adapter plays a whole block at once: every record starts at its beginning.
    event.rtTime = 0;
    // A patch event on the entry's port adds three records, the same event on another port none.
    if ((event.eStatus & MPEVENT_SHORT_MASK) && event.dwPortID == entry.Info().portId) {
      MidiRecord records[kMaxMidiRecords];
      const int count = ConvertEventToMidiRecords(event, records);
      for (int i = 0; i < count; ++i) {
        const DxiMidiRecord record{0, records[i].status, records[i].data1, records[i].data2, 0};
        d.queue->Add(&record);
      }
    }
    // The walk fetches the events of all ports, so long data is freed outside the port test;
    // otherwise other ports' data would leak in each block.
    if (event.eStatus & MPEVENT_LONG_MASK) player::TaskFree(event.pData);
  }
  return d.synth->PlayMidi(0, d.queue.get());
}

HRESULT RenderDxi(CSynthTable& entry, const AudioBlockRecord& block, std::uint32_t& runningIndex) {
  // Takes the next buffer and advances the index, also past a null buffer, but not beyond the
  // block's end. With index 2 of 3 channels, left gets buffer 2, right gets null and the index
  // ends at 3. Both are taken before the adapter is checked, so a failed render still uses up its
  // pair.
  const auto take = [&]() -> float* {
    if (!block.channels || runningIndex >= block.channelCount) return nullptr;
    return block.channels[runningIndex++].buffer;
  };
  float* left = take();
  float* right = take();
  DxiState& d = entry.Dxi();
  if (!d.synth || !d.adapter) return E_FAIL;
  float* samples = nullptr;
  const HRESULT hr = d.adapter->RenderBlock(&samples, entry.BlockSize());
  if (FAILED(hr) || !samples) return hr;
  for (DWORD f = 0; f < entry.BlockSize(); ++f) {
    // Overwrites the buffer instead of mixing into it; frame 3 comes from samples 6 and 7.
    if (left) left[f] = samples[2 * f];
    if (right) right[f] = samples[2 * f + 1];
  }
  return S_OK;
}

HRESULT SetDxiFormat(CSynthTable& entry) {
  DxiState& d = entry.Dxi();
  return d.adapter ? d.adapter->SetFormat(entry.SampleRate(), entry.BlockSize()) : E_FAIL;
}

void UnloadDxi(CSynthTable& entry) {
  DxiState& d = entry.Dxi();
  // The instrument is stopped and detached while its filter and adapter still exist. The queue
  // goes after the synth because references to it are not counted.
  if (d.synth) {
    d.synth->Stop(0);
    d.synth->Detach();
  }
  d.synth = nullptr;
  d.filter = nullptr;
  d.adapter = nullptr;
  d.queue.reset();
  entry.UnregisterPort();
}

} // namespace synthhost
