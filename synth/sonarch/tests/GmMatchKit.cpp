#include "synth/sonarch/tests/GmMatchKit.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>

namespace sonarch::test {

namespace {

constexpr double kRate = 44100.0;

// A second-order section (direct form I) of a high- or low-pass at quality `q` (a
// second-order Butterworth at 1/sqrt(2)).
class Section {
 public:
  Section(double hz, bool highPass, double q = M_SQRT1_2) {
    const double w = 2 * M_PI * hz / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
    const double a0 = 1 + alpha;
    const double g = highPass ? (1 + c) / 2 : (1 - c) / 2;
    m_b[0] = g / a0;
    m_b[1] = (highPass ? -2 * g : 2 * g) / a0;
    m_b[2] = g / a0;
    m_a[0] = -2 * c / a0;
    m_a[1] = (1 - alpha) / a0;
  }
  double operator()(double x) {
    const double y = m_b[0] * x + m_b[1] * m_x[0] + m_b[2] * m_x[1] - m_a[0] * m_y[0] - m_a[1] * m_y[1];
    m_x[1] = m_x[0];
    m_x[0] = x;
    m_y[1] = m_y[0];
    m_y[0] = y;
    return y;
  }

 private:
  double m_b[3]{}, m_a[2]{}, m_x[2]{}, m_y[2]{};
};

// The 4-16 kHz band: wide, two second-order Butterworth high-pass sections at 4 kHz and two
// low-pass ones at 16 kHz; sharp, an eighth-order Butterworth at each edge (four sections of
// the qualities 1 / (2 cos((2k - 1) pi / 16))).
class Band {
 public:
  explicit Band(GmBand band) {
    const int order = band == GmBand::sharp ? 8 : 4;
    for (int k = 1; k <= order / 2; ++k) {
      const double q = band == GmBand::sharp ? 1 / (2 * std::cos((2 * k - 1) * M_PI / (2 * order))) : M_SQRT1_2;
      m_sections.emplace_back(4000, true, q);
      m_sections.emplace_back(16000, false, q);
    }
  }
  double operator()(double x) {
    for (Section& s : m_sections) x = s(x);
    return x;
  }

 private:
  std::vector<Section> m_sections;
};

double Db(double power) { return 10 * std::log10(std::max(power, 1e-20)); }

}  // namespace

std::vector<TimedMessage> GmProbeSong(std::span<const GmProbe> probes, const GmSongShape& shape,
                                      const GmPlayForm& form) {
  std::vector<TimedMessage> song;
  if (!form.effects) {
    // Without effects both sides turn their effect units off (FluidSynth's in its settings):
    // the voices' own sends reach them whatever the controllers say. Sonarch's reverb and
    // chorus types become "no effect"; FluidSynth takes no system-exclusive message.
    song.push_back({0, {0xF0, 0x43, 0x10, 0x4C, 0x02, 0x01, 0x00, 0x00, 0x00, 0xF7}});
    song.push_back({0, {0xF0, 0x43, 0x10, 0x4C, 0x02, 0x01, 0x20, 0x00, 0x00, 0xF7}});
    for (uint8_t channel : {0, 9}) {
      song.push_back({0, {static_cast<uint8_t>(0xB0 | channel), 91, 0}});
      song.push_back({0, {static_cast<uint8_t>(0xB0 | channel), 93, 0}});
    }
  }
  for (size_t i = 0; i < probes.size(); ++i) {
    const GmProbe& p = probes[i];
    // One frame after the slot's start (and its program change): Sonarch takes the key-on
    // before the slot's first block, FluidSynth at that frame.
    const int64_t start = shape.SlotStart(i);
    const int64_t stop = start + 1 + shape.NoteFrames();
    const uint8_t channel = p.drum ? 9 : 0;
    const auto key = static_cast<uint8_t>(p.key);
    if (!p.drum) song.push_back({start, {0xC0, static_cast<uint8_t>(p.program)}});
    song.push_back({start + 1, {static_cast<uint8_t>(0x90 | channel), key, static_cast<uint8_t>(p.velocity)}});
    song.push_back({stop, {static_cast<uint8_t>(0x80 | channel), key, 0}});
  }
  return song;
}

std::vector<float> RenderWithFluidSynth(const std::vector<TimedMessage>& messages, int64_t frames,
                                        const GmPlayForm& form, const std::string& soundFont) {
  fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.sample-rate", kRate);
  fluid_settings_setint(settings, "synth.cpu-cores", 1);
  // The soundfont's own reverb and chorus sends reach FluidSynth's effects whatever the
  // controllers say: a comparison without effects turns the effects themselves off.
  fluid_settings_setint(settings, "synth.reverb.active", form.effects ? 1 : 0);
  fluid_settings_setint(settings, "synth.chorus.active", form.effects ? 1 : 0);
  fluid_synth_t* synth = new_fluid_synth(settings);
  std::vector<float> out;
  if (fluid_synth_sfload(synth, soundFont.c_str(), 1) != FLUID_FAILED) {
    out.assign(static_cast<size_t>(2 * frames), 0.0f);
    int64_t at = 0;
    size_t next = 0;
    while (at < frames) {
      for (; next < messages.size() && messages[next].frame <= at; ++next) {
        const auto& b = messages[next].bytes;
        const int channel = b[0] & 15;
        switch (b[0] & 0xF0) {
          case 0x90: fluid_synth_noteon(synth, channel, b[1], b[2]); break;
          case 0x80: fluid_synth_noteoff(synth, channel, b[1]); break;
          case 0xB0: fluid_synth_cc(synth, channel, b[1], b[2]); break;
          case 0xC0: fluid_synth_program_change(synth, channel, b[1]); break;
          default: break;
        }
      }
      const int64_t until = next < messages.size() ? std::min(frames, messages[next].frame) : frames;
      const int n = static_cast<int>(std::min<int64_t>(until - at, 4096));
      fluid_synth_write_float(synth, n, out.data(), static_cast<int>(2 * at), 2, out.data(), static_cast<int>(2 * at + 1), 2);
      at += n;
    }
  }
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);
  return out;
}

GmMeasure MeasureSlot(const std::vector<float>& s, size_t slot, const GmSongShape& shape, GmBand band) {
  return MeasureFrames(s, static_cast<size_t>(shape.SlotStart(slot)), static_cast<size_t>(shape.SlotStart(slot + 1)),
                       band);
}

GmMeasure MeasureFrames(const std::vector<float>& s, size_t first, size_t end, GmBand band) {
  const size_t last = std::min(s.size() / 2, end);
  double total = 0, high = 0;
  Band bands[2]{Band(band), Band(band)};
  for (size_t i = first; i < last; ++i) {
    for (int c = 0; c < 2; ++c) {
      const double x = s[2 * i + c];
      const double y = bands[c](x);
      total += x * x;
      high += y * y;
    }
  }
  const double frames = static_cast<double>(std::max<size_t>(1, last - first));
  return {Db(total / frames), Db(high) - Db(total)};
}

}  // namespace sonarch::test
