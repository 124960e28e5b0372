#pragma once
// Turns a General MIDI soundfont into a voice table and its wave memory: every program of
// bank 0 becomes a voice of at most two elements (one velocity layer), the percussion presets
// become kits, and every map section is filled so each bank lookup finds a voice. Waves give
// up rate (halved, the dullest first) until each keeps at most 65,535 samples before and in
// its loop and all of them fit in 16 MiB; the rate is folded into root key and fine tune.

#include <string>

#include "synth/voicedata/SoundFont.h"
#include "synth/voicedata/VoiceTableWriter.h"

namespace voicedata {

struct ConversionReport {
  int voices = 0;
  int kits = 0;
  int waves = 0;
  int keySplits = 0;
  size_t waveBytes = 0;
  int lengthLimit = 0;  ///< samples the longest wave keeps after the budget was applied
};

/// Fills `writer` from `font`; false (and `error`) when the font has no usable program.
bool ConvertSoundFont(const SoundFont& font, VoiceTableWriter& writer, ConversionReport& report,
                      std::string& error);

}  // namespace voicedata
