#pragma once
// CDxiMidiQueue: the MIDI records of one block for a DirectX instrument, owned by its entry.
// The room for a block's records is made with the queue, so that filling it on the audio
// thread allocates nothing; records beyond it are dropped, as events beyond a VST
// instrument's event block are.

#include "plugins/synthhost/DxiInterfaces.h"

#include <vector>

namespace synthhost {

class CDxiMidiQueue final : public IDxiMidiQueue {
 public:
  static constexpr DWORD kCapacity = 32768;

  /// Throws std::bad_alloc. [UI thread]
  CDxiMidiQueue() { m_records.reserve(kCapacity); }

  /// IUnknown and IDxiMidiQueue; the entry owns the queue, so references are not counted.
  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }

  /// Copies one record; E_POINTER without one, E_OUTOFMEMORY (dropped) when full. [audio thread]
  HRESULT Add(const DxiMidiRecord* record) override;
  HRESULT Count(DWORD* count) override;
  /// E_FAIL for an index outside 0 to count - 1 or without `record`.
  HRESULT Get(DWORD index, DxiMidiRecord* record) override;

  /// Empties the queue. [audio thread]
  void Clear() { m_records.clear(); }

 private:
  std::vector<DxiMidiRecord> m_records;
};

} // namespace synthhost
