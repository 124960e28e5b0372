#pragma once
// What a loaded component instrument holds: a player-contract instrument rendered as a media
// object, or a DirectX instrument filter driven through the adapter.

#include "platform/com/ComPtr.h"
#include "platform/dmo/MediaObject.h"
#include "player/PlayerInterfaces.h"
#include "plugins/synthhost/CDxiMidiQueue.h"
#include "plugins/synthhost/DxiInterfaces.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace synthhost {

struct VrimiState {
  com::ComPtr<IMPInitialise> instrument;
  com::ComPtr<IMPFormatSelect> formatSelect;  ///< when the instrument offers it
  DWORD queueFlags = 0;
  DWORD format = MPTIME_MUSIC;                ///< the negotiated time format
  com::ComPtr<IMediaObject> mediaObject;
  com::ComPtr<IMediaObjectInPlace> inPlace;
  std::vector<std::int16_t> samples;          ///< one block of 16 interleaved channels
};

struct DxiState {
  com::ComPtr<IBaseFilter> filter;
  com::ComPtr<IDxiSynth> synth;
  com::ComPtr<IDxiAdapter> adapter;
  std::unique_ptr<CDxiMidiQueue> queue;
};

} // namespace synthhost
