#pragma once
// The host side of the two component instrument kinds. Player-contract instruments connect to
// the host object as their player, read each block's whole event list and render 16 channels
// of 16-bit samples in place, which are mixed into the block's buffers 0 to 15. DirectX
// instruments get the MIDI of their own port with every time 0 and render a stereo pair
// through the adapter into the next two buffers.

#include "player/AudioBlock.h"
#include "player/PlayerInterfaces.h"

#include <cstdint>

namespace synthhost {

class CSynthTable;

/// Creates the instrument by its class id, connects it to the owner and sets its media
/// types; false on any failure (the caller deletes the entry). [UI thread]
bool ConnectVrimi(CSynthTable& entry, DWORD classContext, _MPINITIALISE_MODE mode);
/// Sets the media types again at the entry's rate and makes the sample buffer for its block.
HRESULT SetVrimiFormat(CSynthTable& entry);
/// Hands the whole list and the window to the instrument. [audio thread]
HRESULT DeliverVrimiEvents(CSynthTable& entry, IMPEventList* list, void* window);
/// Renders the instrument in place and adds its channels into buffers 0 to 15. [audio thread]
void RenderVrimi(CSynthTable& entry, const AudioBlockRecord& block);
/// Disconnects and releases the instrument.
void UnloadVrimi(CSynthTable& entry);

/// Creates the adapter and the filter, attaches them, makes the MIDI queue, registers the
/// port when `registerPort` is set and starts the instrument; false on any failure.
bool ConnectDxi(CSynthTable& entry, DWORD classContext, bool registerPort);
/// Fills the MIDI queue with the records of the entry's port (time 0) and plays it. E_FAIL
/// without list, audio block window, queue, instrument or owner. [audio thread]
HRESULT DeliverDxiEvents(CSynthTable& entry, IMPEventList* list, const void* window);
/// Writes the adapter's stereo block into the next two buffers from `runningIndex`.
HRESULT RenderDxi(CSynthTable& entry, const AudioBlockRecord& block, std::uint32_t& runningIndex);
/// Tells the adapter the entry's rate and block size; E_FAIL without adapter.
HRESULT SetDxiFormat(CSynthTable& entry);
/// Stops and releases the instrument, the filter and the adapter and removes the port.
void UnloadDxi(CSynthTable& entry);

} // namespace synthhost
