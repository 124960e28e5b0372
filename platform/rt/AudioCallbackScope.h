#pragma once
// What the top of every audio callback sets up for the length of the block: the real-time
// scope and flush-to-zero, so the whole block (the host's mixers, hosted instruments and
// effects, the mixing engine) runs without denormals and the tests' guard watches all of it.
// [audio thread]

#include "platform/rt/RealTimeScope.h"
#include "platform/rt/ScopedFlushDenormals.h"

namespace rt {

class AudioCallbackScope {
 public:
  AudioCallbackScope() = default;
  AudioCallbackScope(const AudioCallbackScope&) = delete;
  AudioCallbackScope& operator=(const AudioCallbackScope&) = delete;

 private:
  RealTimeScope m_scope;
  ScopedFlushDenormals m_noDenormals;
};

} // namespace rt
