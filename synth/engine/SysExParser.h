#pragma once
// The system-exclusive parser: recognises the manufacturer, device and model, walks the
// address map of parameter changes, bulk dumps and compatibility data sets one byte at a
// time, clamps and stores each parameter, runs each deferred action once at the message's
// end, and answers the universal real-time and non-real-time messages. Every count and
// every write into its buffers is bounded.

#include <array>
#include <cstddef>
#include <cstdint>

namespace synth {

class ToneGeneratorEngine;
struct PartRecord;

/// One parameter of an address node.
struct ParamSpec {
  uint8_t span;     ///< addresses it covers
  uint8_t minimum;
  uint8_t maximum;
  uint8_t action;   ///< deferred action slot (0: none)
  uint8_t store;    ///< how it is stored (ParamStore)
};

class SysExParser {
 public:
  explicit SysExParser(ToneGeneratorEngine& engine) : m_engine(engine) {}

  /// Feeds bytes: F0 opens a message, any other status byte closes it.
  void Feed(const uint8_t* data, size_t count);

 private:
  enum class Kind : uint8_t { kNone, kIgnore, kNative, kModel27, kCompat, kUniversal };
  void Begin();
  void Step(uint8_t b);
  void End();
  void HeaderByte(uint8_t b);
  bool ResolveAddress();
  void DataByte(uint8_t b);
  void CompleteParameter();
  void StoreParameter(const ParamSpec& param, int value, const uint8_t* bytes);
  void Defer(int action) { if (action != 0) m_deferred |= uint64_t{1} << action; }
  void RunDeferred();
  void Universal();
  void UniversalRealTime();
  void UniversalNonRealTime();
  void GlobalParameter(int slot, int pp, int vv);
  void Destination(PartRecord& p, int first, int pp, int rr);
  PartRecord* PartOfChannel(int channel);

  ToneGeneratorEngine& m_engine;
  Kind m_kind = Kind::kNone;
  int m_headerCount = 0;
  bool m_bulk = false;
  bool m_aborted = false;
  int m_messageType = 0;
  int m_deviceByte = 0;
  int m_bulkRemaining = 0;
  std::array<uint8_t, 3> m_address{};
  // The resolved node.
  int m_node = 0;
  int m_low = 0;             ///< address low byte of the current parameter's start
  const ParamSpec* m_spec = nullptr;
  int m_part = -1;
  int m_drumSetup = -1;
  int m_drumKey = 0;
  std::array<uint8_t, 4> m_paramBytes{};
  int m_paramFill = 0;
  int m_skip = 0;
  bool m_done = false;
  uint64_t m_deferred = 0;
  bool m_partChanged = false;
  bool m_drumChanged = false;
  bool m_held = false;  ///< a compatibility data byte waits: the last one is the checksum
  uint8_t m_heldByte = 0;
  std::array<uint8_t, 64> m_buffer{};
  int m_count = 0;
  std::array<uint8_t, 16> m_reserves{};
};

}  // namespace synth
