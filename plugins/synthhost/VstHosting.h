#pragma once
// The host side of the VST 2 interface for one entry: loading a module, translating the
// player's events into VST events, rendering a block, format changes, the host callback and
// unloading. The entry's VstState holds what these functions make.

#include "platform/vst2/Vst2Types.h"
#include "player/AudioBlock.h"
#include "player/PlayerInterfaces.h"

#include <cstdint>

namespace synthhost {

class CSynthTable;

/// The parameter record of a player meta event (44 bytes): 7F 43 00 05, the parameter index
/// (32-bit), the value (32-bit float), 32 bytes of 0.
struct VstParamRecord {
  BYTE header[4];
  std::int32_t index;
  float value;
  BYTE reserved[32];
};
static_assert(sizeof(VstParamRecord) == 44);

/// A record for `index` and `value`.
VstParamRecord MakeVstParamRecord(std::int32_t index, float value);
/// True when `size` bytes at `data` are a parameter record (header checked).
bool IsVstParamRecord(const BYTE* data, DWORD size);

/// Loads the entry's DLL path: entry point "main" or else "VSTPluginMain", the effect's magic
/// and its category (bit value 2, an instrument), then format, open, switch on and the tables.
/// `registerPort` asks the player for a port. False, with nothing loaded, on any failure.
/// [UI thread]
bool LoadVstInstrument(CSynthTable& entry, bool registerPort);
/// Closes the effect, frees the module, removes the port and the tables. [UI thread]
void UnloadVstInstrument(CSynthTable& entry);
/// Applies the entry's sample rate and block size; E_FAIL without an effect. [UI thread, the
/// entry's render lock held]
HRESULT SetVstFormat(CSynthTable& entry);
/// Builds the block's VST events from the player's list (the entry's port only) and hands them
/// to the instrument. [audio thread; no allocation]
HRESULT DeliverVstEvents(CSynthTable& entry, IMPEventList* list, const void* window);
/// Adds the VST events of one player event. [audio thread]
void TranslateMPEventToVst(CSynthTable& entry, const tagMPEVENT& event);
/// Renders one block into consecutive buffers from `runningIndex`. [audio thread]
void RenderVstInstrument(CSynthTable& entry, const AudioBlockRecord& block, std::uint32_t& runningIndex);
/// The host callback handed to every instrument.
intptr_t VstHostCallback(vst2::AEffect* effect, std::int32_t opcode, std::int32_t index, intptr_t value,
                         void* ptr, float opt);
/// The time info every record starts as (sample position 0, 44100 Hz, 120 bpm, 4/4).
vst2::VstTimeInfo InitialVstTimeInfo();

} // namespace synthhost
