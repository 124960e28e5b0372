#pragma once
// What a loaded VST 2 instrument holds: the module, the effect record, the per-block tables
// (output buffers, a scratch output for outputs the block has no buffer for, a zeroed input),
// the parameter cache and the event block. All of it is made when the instrument loads or
// changes format; the audio thread only fills it.

#include "plugins/synthhost/VstEventBlock.h"
#include "platform/vst2/Vst2Types.h"

#include <memory>
#include <mutex>
#include <vector>

namespace synthhost {

struct VstState {
  void* module = nullptr;                 ///< dlopen handle while loaded
  vst2::AEffect* effect = nullptr;        ///< set once the effect passed the magic check
  std::vector<float*> outputs;            ///< one buffer address per output, refilled per block
  std::vector<float*> inputs;             ///< every input points at `silence`
  std::vector<float> scratch;             ///< one block: outputs beyond the block's buffers
  std::vector<float> silence;             ///< one block of zeros, cleared before each block
  std::vector<float> parameterCache;      ///< the last value the instrument reported, per parameter
  std::unique_ptr<VstEventBlock> events;
  std::mutex parameterLock;               ///< guards parameterCache (held for a compare and a store)
};

} // namespace synthhost
