#include "synth/voicedata/FilterMatch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>

#include "synth/chip/VoiceFilter.h"

namespace voicedata {

namespace {

constexpr double kRate = 44100.0;
// Frequencies compared, spaced evenly in pitch from 100 Hz to 18 kHz.
constexpr int kPoints = 32;
// Below this the two responses count as equally silent.
constexpr double kFloorDb = -40.0;

using Response = std::array<double, kPoints>;

double PointHz(int i) { return 100.0 * std::pow(180.0, i / double(kPoints - 1)); }

double Db(double gain) { return std::max(kFloorDb, 20.0 * std::log10(std::max(gain, 1e-9))); }

// The soundfont player's filter quality: 0 cB is a low-pass without hump (1/sqrt 2), each
// further decibel raises the hump.
double QualityOf(int resonanceCb) { return std::pow(10.0, (std::clamp(resonanceCb / 10.0, 0.0, 96.0) - 3.01) / 20.0); }

double Hz(double cents) { return 8.176 * std::pow(2.0, cents / 1200.0); }

// The mean power that an interpolation through `points` neighbouring samples (Lagrange's
// polynomial: 2 linear, 4 cubic) keeps at w radians a sample, over the fractions between two
// samples.
double KeptPower(int points, double w) {
  constexpr int kFractions = 16;
  const int first = -(points - 1) / 2;
  double sum = 0;
  for (int k = 0; k < kFractions; ++k) {
    const double t = (k + 0.5) / kFractions;
    std::complex<double> h = 0;
    for (int i = first; i < first + points; ++i) {
      double c = 1;
      for (int j = first; j < first + points; ++j) {
        if (j != i) c *= (t - j) / (i - j);
      }
      h += c * std::polar(1.0, -w * i);
    }
    sum += std::norm(h);
  }
  return sum / kFractions;
}

// What the chip's linear fetch takes from a wave at `hz`, when it steps through the wave's
// samples at `fetchHz`, beyond what the soundfont player's four-point interpolation takes, in
// dB: 0.7 dB at 8 kHz, 1.2 dB at 12 and 16 kHz for a wave played at 44.1 kHz. Above half the
// fetch rate lie only the images of the wave's spectrum.
double FetchLossDb(double hz, double fetchHz) {
  if (hz >= fetchHz / 2.0) return 0.0;
  const double w = 2.0 * M_PI * hz / fetchHz;
  return 10.0 * std::log10(KeptPower(2, w) / KeptPower(4, w));
}

// The soundfont filter's response relative to its pass band (a bilinear two-pole low-pass),
// raised by the chip fetch's loss: the chip's filter gives back what its resonance can.
Response SoundFontResponse(const SoundFontFilter& f) {
  const double hz = Hz(PlayedCutoffCents(f.cents));
  const double w = 2.0 * M_PI * hz / kRate, alpha = std::sin(w) / (2.0 * QualityOf(f.resonanceCb));
  const double c = std::cos(w);
  Response r{};
  for (int i = 0; i < kPoints; ++i) {
    const std::complex<double> z1 = std::polar(1.0, -2.0 * M_PI * PointHz(i) / kRate);
    const std::complex<double> num = (1.0 - c) / 2.0 * (1.0 + z1) * (1.0 + z1);
    const std::complex<double> den = (1.0 + alpha) - 2.0 * c * z1 + (1.0 - alpha) * z1 * z1;
    r[static_cast<size_t>(i)] = Db(std::abs(num / den)) - FetchLossDb(PointHz(i), f.fetchHz);
  }
  return r;
}

// The soundfont player lowers a resonant filter's pass band by half the hump's height (its
// gain is 1 / sqrt of the quality), counted from the filter without resonance.
double HumpCostDb(int resonanceCb) { return -10.0 * std::log10(QualityOf(resonanceCb) / QualityOf(0)); }

// The chip filter's squared distance from `target` at engine cutoff `cutoff`.
double Distance(const Response& target, int cutoff, int resonance) {
  const int reg = (cutoff <= 2048 ? 1 : (std::min(cutoff, 4095) & 2047)) | (resonance << 11);
  const synth::VoiceFilterSetting s = synth::DecodeFilter(static_cast<uint32_t>(reg), 0);
  const double f = synth::CutoffToCoefficient(s.cutoffCode);
  double sum = 0;
  for (int i = 0; i < kPoints; ++i) {
    const double d = Db(synth::FilterGain(f, s.damping, PointHz(i), kRate)) - target[static_cast<size_t>(i)];
    sum += d * d;
  }
  return sum;
}

struct Fit {
  int cutoff = 4095;
  double distance = 0;
};

// The best cutoff at one resonance: every 16th cutoff, then the neighbours of the best.
Fit BestCutoff(const Response& target, int resonance) {
  Fit best{4095, Distance(target, 4095, resonance)};
  auto consider = [&](int cutoff) {
    const double d = Distance(target, cutoff, resonance);
    if (d < best.distance) best = {cutoff, d};
  };
  for (int c = 2049; c < 4095; c += 16) consider(c);
  const int centre = best.cutoff;
  for (int c = std::max(2049, centre - 15); c <= std::min(4095, centre + 15); ++c) consider(c);
  return best;
}

}  // namespace

double PlayedCutoffCents(double cents) {
  return std::clamp(cents, 1200.0 * std::log2(5.0 / Hz(0)), 1200.0 * std::log2(0.45 * kRate / Hz(0)));
}

MatchedFilter MatchFilter(const SoundFontFilter& filter, int resonance) {
  const Response target = SoundFontResponse(filter);
  return {BestCutoff(target, resonance).cutoff, resonance, HumpCostDb(filter.resonanceCb)};
}

MatchedFilter MatchFilter(const SoundFontFilter& filter) {
  const Response target = SoundFontResponse(filter);
  MatchedFilter best;
  double bestDistance = 0;
  for (int r = 0; r < 32; ++r) {
    const Fit fit = BestCutoff(target, r);
    if (r == 0 || fit.distance < bestDistance) {
      bestDistance = fit.distance;
      best.cutoff = fit.cutoff;
      best.resonance = r;
    }
  }
  best.gainDb = HumpCostDb(filter.resonanceCb);
  return best;
}

}  // namespace voicedata
