#include "song/CStopwatch.h"

#include "platform/sys/MultimediaTimer.h"

#include <map>
#include <mutex>

namespace song {
namespace {

std::mutex g_lock;
std::map<std::string, std::int64_t>& Timings() {
  static std::map<std::string, std::int64_t> timings;
  return timings;
}

} // namespace

CStopwatch::CStopwatch(std::string name, bool enabled)
    : m_name(std::move(name)), m_enabled(enabled), m_startMs(sys::timeGetTime()) {}

CStopwatch::~CStopwatch() {
  if (!m_enabled) return;
  const std::uint32_t spent = sys::timeGetTime() - m_startMs;  // wraps like the clock
  std::lock_guard<std::mutex> lock(g_lock);
  try {
    Timings()[m_name] = spent;
  } catch (...) {
    // A timing that cannot be kept is lost; it is only a diagnostic.
  }
}

std::int64_t CStopwatch::LastMs(const std::string& name) {
  std::lock_guard<std::mutex> lock(g_lock);
  auto it = Timings().find(name);
  return it == Timings().end() ? -1 : it->second;
}

} // namespace song
