#pragma once
// What the test instrument module records, reached by the tests through the effect record's
// object pointer. Fixed arrays: recording allocates nothing.

#include <cstdint>

namespace synthhost::test {

struct TestInstrumentLog {
  static constexpr int kMaxEvents = 64;
  struct Event {
    std::int32_t type;
    std::int32_t deltaFrames;
    std::uint8_t bytes[8];  ///< MIDI bytes, or the first system-exclusive bytes
    std::int32_t length;    ///< 3 for MIDI, the dump length for system exclusive
  };
  Event events[kMaxEvents];
  int eventCount = 0;
  int parameterCalls = 0;
  std::int32_t lastParameter = -1;
  float lastValue = 0.0f;
  int processCalls = 0;
  float sampleRate = 0.0f;
  std::int32_t blockSize = 0;
  /// The editor calls (rectangle 13, open 14, close 15, idle 19, top 20) in order; idle
  /// calls after the first are only counted.
  static constexpr int kMaxEditorCalls = 16;
  std::int32_t editorCalls[kMaxEditorCalls] = {};
  int editorCallCount = 0;
  int idleCalls = 0;
  void* editorParent = nullptr;  ///< the window handle of the last open call
};

} // namespace synthhost::test
