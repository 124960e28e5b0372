// The metronome's two click sounds, made once from a formula: a struck click around 4.2 kHz
// that falls 20 dB in about 800 samples and 40 dB in about 1600, and the same click a
// semitone lower at 0.55 of its level. Both end in silence.
#include "engine/audio/CClickWaveFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace audioengine {

namespace {

constexpr int kHighSilentTail = 30;
constexpr int kLowSilentTail = 32;

struct Tables {
  std::array<std::int16_t, kClickHighSamples> high{};
  std::array<std::int16_t, kClickLowSamples> low{};

  Tables() {
    // exp(-n / tau) is 0.1 (20 dB) at n = 800 and 0.01 at 1600.
    const double tau = 800.0 / std::log(10.0);
    std::array<double, kClickHighSamples> wave{};
    for (int n = 0; n < kClickHighSamples - kHighSilentTail; ++n) {
      const double t = n / 44100.0;
      const double body = std::sin(2 * std::numbers::pi * 4200.0 * t) + 0.35 * std::sin(2 * std::numbers::pi * 4500.0 * t);
      const double attack = std::min(1.0, n / 6.0);
      // A little over full scale at the start: the strike's first peaks sit at the limit.
      wave[n] = -1.08 * attack * std::exp(-n / tau) * body / 1.35;
    }
    for (int n = 0; n < kClickHighSamples; ++n) high[n] = ToSample(wave[n]);
    // A semitone lower: read the high click 2^(-1/12) as fast, at 0.55 of its level.
    const double step = std::pow(2.0, -1.0 / 12.0);
    for (int n = 0; n < kClickLowSamples - kLowSilentTail; ++n) {
      const double at = n * step;
      const int i = static_cast<int>(at);
      const double frac = at - i;
      const double a = wave[std::min(i, kClickHighSamples - 1)];
      const double b = wave[std::min(i + 1, kClickHighSamples - 1)];
      low[n] = ToSample(0.55 * (a + (b - a) * frac));
    }
  }

  static std::int16_t ToSample(double x) {
    return static_cast<std::int16_t>(std::clamp(std::lround(x * 32768.0), -32768L, 32767L));
  }
};

const Tables& TheTables() {
  static const Tables tables;
  return tables;
}

} // namespace

std::span<const std::int16_t> ClickTable(bool high) {
  const Tables& t = TheTables();
  return high ? std::span<const std::int16_t>(t.high) : std::span<const std::int16_t>(t.low);
}

} // namespace audioengine
