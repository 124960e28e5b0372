#pragma once
// Sonarch against libfluidsynth on the soundfont its voice data comes from: a song of single
// notes, one General MIDI program or drum note each, rendered by both, and per note its level
// and the share of its energy between 4 and 16 kHz (its brightness).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "synth/sonarch/tests/HostKit.h"

namespace sonarch::test {

inline constexpr const char* kGmSoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

/// One note of the song: a melodic program's `key`, or (`drum`) the GM kit's note `key`, at
/// `velocity`.
struct GmProbe {
  int program = 0;
  int key = 60;
  bool drum = false;
  int velocity = 100;
};

/// How both sides play the song: `effects` leaves the reverb and chorus as each side starts
/// them (the sends at their power-on values, FluidSynth's reverb and chorus on, as its command
/// renders a file); without it both sides' reverb and chorus are off (Sonarch's effect types
/// "no effect", FluidSynth's units inactive) and both sends are 0.
struct GmPlayForm {
  bool effects = false;
};

/// Which 4-16 kHz band the brightness is measured in: `sharp` edges (eighth-order Butterworth
/// high- and low-pass, 48 dB an octave) or the wide band of two second-order sections a side.
enum class GmBand { wide, sharp };

/// The song's timing: each probe sounds `noteSeconds` and has `slotSeconds` to itself. Slots
/// and notes start on Sonarch's 128-frame block grid: it takes each event at the start of the
/// block the event falls in, up to 128 frames before its frame, so a note keyed off the grid
/// would begin in the slot before its own and its slot would open in the middle of its wave
/// (a step that the band filter, starting afresh there, counts as brightness).
struct GmSongShape {
  double noteSeconds = 1.0;
  double slotSeconds = 1.5;
  /// The first frame of slot `slot`.
  int64_t SlotStart(size_t slot) const { return OnGrid(slotSeconds * static_cast<double>(slot)); }
  /// The frames from a note's key-on to its key-off.
  int64_t NoteFrames() const { return OnGrid(noteSeconds); }
  int64_t Frames(size_t probes) const { return SlotStart(probes); }

 private:
  static int64_t OnGrid(double seconds) { return static_cast<int64_t>(seconds * 44100 / 128) * 128; }
};

/// Probe i plays at slot i on channel 0 (program change first) or on channel 9 for drums, at
/// its velocity; without `form.effects` the song opens by setting Sonarch's reverb and chorus
/// types to no effect and the reverb and chorus sends of both channels to 0.
std::vector<TimedMessage> GmProbeSong(std::span<const GmProbe> probes, const GmSongShape& shape,
                                      const GmPlayForm& form = {});

/// Renders `messages` for `frames` frames with libfluidsynth at 44100 Hz (its default gain;
/// reverb and chorus on with `form.effects`, else off), interleaved stereo; empty when the
/// soundfont cannot be loaded.
std::vector<float> RenderWithFluidSynth(const std::vector<TimedMessage>& messages, int64_t frames,
                                        const GmPlayForm& form = {}, const std::string& soundFont = kGmSoundFont);

struct GmMeasure {
  double levelDb = 0;      ///< power of both channels, dB full scale
  double highShareDb = 0;  ///< the 4-16 kHz band's part of that power, dB
};

/// The measure of slot `slot` of a rendered song.
GmMeasure MeasureSlot(const std::vector<float>& interleaved, size_t slot, const GmSongShape& shape,
                      GmBand band = GmBand::wide);

/// The measure of frames [first, end) of a rendered song (the band filter starting afresh at
/// `first`).
GmMeasure MeasureFrames(const std::vector<float>& interleaved, size_t first, size_t end,
                        GmBand band = GmBand::wide);

}  // namespace sonarch::test
