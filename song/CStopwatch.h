#pragma once
// CStopwatch: a named stopwatch for diagnostics. It starts when it is made and, when enabled,
// stops when it goes; the last time each name measured can be read back.

#include <cstdint>
#include <string>

namespace song {

class CStopwatch {
 public:
  explicit CStopwatch(std::string name, bool enabled = true);
  ~CStopwatch();
  CStopwatch(const CStopwatch&) = delete;
  CStopwatch& operator=(const CStopwatch&) = delete;

  /// Milliseconds the last stopwatch of `name` ran; -1 when none has stopped yet. [any thread]
  static std::int64_t LastMs(const std::string& name);

 private:
  std::string m_name;
  bool m_enabled;
  std::uint32_t m_startMs;
};

} // namespace song
