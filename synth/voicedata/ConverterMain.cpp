// sonarch-voicedata SOUNDFONT OUTDIR: writes the voice table "sonarchbinp1.tbl" and its wave
// file "sonarchwave.bin" into OUTDIR (each through a temporary file and a rename).

#include <cstdio>
#include <string>

#include "synth/voicedata/SoundFontConverter.h"
#include "synth/voicedata/VoiceTable.h"

// Exits with 2 for a wrong argument count, 1 when a step fails and 0 on success. Nothing is
// written until the conversion and the check of the table have passed.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SOUNDFONT OUTDIR\n", argv[0]);
    return 2;
  }
  std::string error;
  auto font = voicedata::SoundFont::Load(argv[1], error);
  if (!font) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  voicedata::VoiceTableWriter writer;
  voicedata::ConversionReport report;
  if (!voicedata::ConvertSoundFont(*font, writer, report, error)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  // The table is built with this name and the wave file is saved under it, so both uses must stay
  // the same.
  const std::string waveName = "sonarchwave.bin";
  const auto table = writer.TableBytes(waveName);
  // An empty string means that the table was accepted.
  const std::string problem = voicedata::VoiceTable::Check(table, writer.WaveSize());
  if (!problem.empty()) {
    std::fprintf(stderr, "converted table refused: %s\n", problem.c_str());
    return 1;
  }
  const std::string dir = argv[2];
  // The waves go first: if they can't be written, the table that goes with them isn't written
  // either.
  if (!voicedata::WriteFileAtomically(dir + "/" + waveName, writer.WaveBytes()) ||
      !voicedata::WriteFileAtomically(dir + "/sonarchbinp1.tbl", table)) {
    std::fprintf(stderr, "cannot write into %s\n", dir.c_str());
    return 1;
  }
  std::printf("voice data: %d voices, %d kits, %d waves (at most %d samples each), %d key splits, %zu wave bytes\n",
              report.voices, report.kits, report.waves, report.lengthLimit, report.keySplits, report.waveBytes);
  return 0;
}
