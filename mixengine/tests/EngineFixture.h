#pragma once
// Helpers for the engine tests: an engine configured for a rate and block size, buffers of
// one block, and the block record that points at them.
#include "mixengine/CMixEngine.h"
#include "platform/com/ComPtr.h"

#include <vector>

namespace mixtest {

/// Float buffers of one block each, owned by the test.
struct Buffers {
  Buffers(int count, int frames, float value = 0.0f)
      : data(static_cast<std::size_t>(count), std::vector<float>(static_cast<std::size_t>(frames), value)) {
    for (auto& d : data) pointers.push_back(d.data());
  }
  std::vector<std::vector<float>> data;
  std::vector<float*> pointers;
};

/// An engine with `rate`, `blockSize`, and the given numbers of inputs, outputs and sources.
com::ComPtr<IMixEngine> MakeEngine(int rate, int blockSize, int inputs = 2, int outputs = 2,
                                   int sources = 0);
/// A new bus of `type` on `engine`.
com::ComPtr<IMixBus> MakeBus(IMixEngine* engine, DWORD type);

/// The block record over tracks, inputs and outputs.
struct Block {
  MixBlock record;
  std::vector<MixTrackSource> tracks;
  void SetTracks(std::vector<float*> buffers) {
    tracks.clear();
    for (float* b : buffers) tracks.push_back({0, b, 0.0f});
    record.trackCount = static_cast<DWORD>(tracks.size());
    record.tracks = tracks.data();
  }
  void SetOutputs(Buffers& out) {
    record.outputCount = static_cast<DWORD>(out.pointers.size());
    record.outputs = out.pointers.data();
  }
  void SetInputs(Buffers& in) {
    record.inputCount = static_cast<DWORD>(in.pointers.size());
    record.inputs = in.pointers.data();
  }
};

/// A mono track bus (fader unity, pan centre) routed to a linked master pair on outputs 0/1.
struct TrackToMaster {
  explicit TrackToMaster(IMixEngine* engine);
  com::ComPtr<IMixBus> track;
  com::ComPtr<IMixBus> masterLeft;
  com::ComPtr<IMixBus> masterRight;
};

} // namespace mixtest
