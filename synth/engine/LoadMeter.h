#pragma once
// Processor time of rendering and of control work, from the time-stamp counter.

#include <cstdint>
#include <x86intrin.h>

namespace synth {

class LoadMeter {
 public:
  void Start() { m_start = __rdtsc(); }
  void AddRender() { m_render += __rdtsc() - m_start; }
  void AddControl() { m_control += __rdtsc() - m_start; }
  /// Percentages of the time since the previous read; both totals are then cleared.
  void Read(uint32_t& render, uint32_t& control) {
    const uint64_t now = __rdtsc();
    const uint64_t span = now - m_last;
    render = span != 0 ? static_cast<uint32_t>(m_render * 100 / span) : 0;
    control = span != 0 ? static_cast<uint32_t>(m_control * 100 / span) : 0;
    m_last = now;
    m_render = m_control = 0;
  }

 private:
  uint64_t m_start = 0, m_last = 0, m_render = 0, m_control = 0;
};

}  // namespace synth
