#pragma once
// A song laid out as the arranger, the lesson and the lyrics need it, written as a Standard
// MIDI File for the journeys that open those plug-ins.

#include <cstdint>
#include <fstream>
#include <string>

namespace app::testing {

/// A variable-length quantity of a Standard MIDI File.
inline std::string Vlq(std::uint32_t value) {
  std::string bytes(1, static_cast<char>(value & 0x7F));
  while (value >>= 7) bytes.insert(bytes.begin(), static_cast<char>(0x80 | (value & 0x7F)));
  return bytes;
}

inline std::string Chunk(const char* type, const std::string& body) {
  const auto size = static_cast<std::uint32_t>(body.size());
  std::string chunk(type);
  for (int shift = 24; shift >= 0; shift -= 8) chunk += static_cast<char>((size >> shift) & 0xFF);
  return chunk + body;
}

inline std::string Meta(std::uint8_t type, const std::string& data) {
  return std::string("\xFF", 1) + static_cast<char>(type) + Vlq(static_cast<std::uint32_t>(data.size())) + data;
}

inline constexpr int kMeasures = 8;
inline constexpr int kTicksPerQuarter = 480;

/// A song laid out as the arranger, the lesson and the lyrics need it, as a format 1 file: 4/4
/// at 180 beats a minute in G major (the key signature one sharp) in the conductor track; track
/// 1 named "Melody" on channel 1 with a quarter note of the G major scale on every beat of eight
/// measures, each with a lyric syllable (sung by a male voice, as a cue says); tracks 2 to 15
/// each with one note on their own channel 2 to 15 in the last measure; with `arrangerTracks`
/// tracks 16 to 32 too, empty, so that the arranger's tracks 17 to 32 are there and free.
inline std::string WriteMelodySong(const std::string& path, bool arrangerTracks) {
  const std::string conductor = Vlq(0) + Meta(0x51, std::string("\x05\x16\x15", 3)) +      // 333333 us
                                Vlq(0) + Meta(0x58, std::string("\x04\x02\x18\x08", 4)) +  // 4/4
                                Vlq(0) + Meta(0x59, std::string("\x01\x00", 2)) +          // G major
                                Vlq(0) + Meta(0x2F, "");
  constexpr std::uint8_t kScale[] = {67, 69, 71, 72, 74, 76, 78, 79, 78, 76, 74, 72, 71, 69};
  std::string melody = Vlq(0) + Meta(0x03, "Melody");
  for (int beat = 0; beat < kMeasures * 4; ++beat) {
    const char note = static_cast<char>(kScale[beat % 14]);
    melody += Vlq(beat == 0 ? 0 : 40) + Meta(0x05, beat % 2 ? "la" : "do");
    // The syllables are sung by a male voice: a lyric without a voice part never takes the
    // colour of the syllables reached.
    if (beat == 0) melody += Vlq(0) + Meta(0x07, "&m");
    melody += Vlq(0) + std::string("\x90", 1) + note + '\x64';
    melody += Vlq(kTicksPerQuarter - 40) + std::string("\x80", 1) + note + '\x40';
  }
  melody += Vlq(0) + Meta(0x2F, "");
  std::string tracks = Chunk("MTrk", conductor) + Chunk("MTrk", melody);
  constexpr std::uint32_t kLastMeasure = (kMeasures - 1) * 4 * kTicksPerQuarter;
  for (char channel = 1; channel < 15; ++channel)
    tracks += Chunk("MTrk", Vlq(kLastMeasure) + static_cast<char>('\x90' | channel) + '\x30' + '\x40' +
                                Vlq(kTicksPerQuarter) + static_cast<char>('\x80' | channel) + '\x30' + '\x40' +
                                Vlq(0) + Meta(0x2F, ""));
  // Tracks 16 to 32 are there and empty, for the arranger's parts.
  if (arrangerTracks)
    for (int track = 16; track <= 32; ++track) tracks += Chunk("MTrk", Vlq(0) + Meta(0x2F, ""));
  const std::string header = std::string("\x00\x01\x00", 3) + static_cast<char>(arrangerTracks ? 33 : 16) + static_cast<char>(kTicksPerQuarter >> 8) +
                             static_cast<char>(kTicksPerQuarter & 0xFF);
  std::ofstream(path, std::ios::binary) << Chunk("MThd", header) << tracks;
  return path;
}

/// A chord event of the song's sequencer-specific meta event: `root` (0x31 C .. 0x37 B) and
/// chord `type` (0 major, 8 minor, 19 seventh), no bass.
inline std::string ChordEvent(std::uint8_t root, std::uint8_t type) {
  return Meta(0x7F, std::string("\x43\x7B\x01", 3) + static_cast<char>(root) + static_cast<char>(type) + "\x7F\x7F");
}

/// A song for the chord forms, as a format 1 file: 4/4 at 180 beats a minute in the conductor
/// track; track 1 in G major (its key signature first) with one chord a measure, G, Em, C and
/// D7 twice over, and a whole note of each chord's root under it.
inline std::string WriteChordSong(const std::string& path) {
  const std::string conductor = Vlq(0) + Meta(0x51, std::string("\x05\x16\x15", 3)) +      // 333333 us
                                Vlq(0) + Meta(0x58, std::string("\x04\x02\x18\x08", 4)) +  // 4/4
                                Vlq(0) + Meta(0x2F, "");
  const struct {
    std::uint8_t root, type;
    char note;
  } chords[] = {{0x35, 0, 55}, {0x33, 8, 52}, {0x31, 0, 48}, {0x32, 19, 50}};
  std::string part = Vlq(0) + Meta(0x03, "Chords") + Vlq(0) + Meta(0x59, std::string("\x01\x00", 2));  // G major
  for (int measure = 0; measure < kMeasures; ++measure) {
    const auto& chord = chords[measure % 4];
    part += Vlq(0) + ChordEvent(chord.root, chord.type);
    part += Vlq(0) + std::string("\x90", 1) + chord.note + '\x64';
    part += Vlq(4 * kTicksPerQuarter) + std::string("\x80", 1) + chord.note + '\x40';
  }
  part += Vlq(0) + Meta(0x2F, "");
  const std::string header = std::string("\x00\x01\x00\x02", 4) + static_cast<char>(kTicksPerQuarter >> 8) +
                             static_cast<char>(kTicksPerQuarter & 0xFF);
  std::ofstream(path, std::ios::binary) << Chunk("MThd", header) << Chunk("MTrk", conductor) << Chunk("MTrk", part);
  return path;
}

} // namespace app::testing
