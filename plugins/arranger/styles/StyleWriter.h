#pragma once
// Writes a style file from a description: the track with the style's name, tempo and meter at
// time zero, the markers "SFF1" and "SInt", the set-up events of every part, then every section
// of the layout with each part's one-measure pattern repeated over the section's measures, and
// a "CASM" chunk with the parts' tables. The generator of our style set and the tests use it.

#include <cstdint>
#include <string>
#include <vector>

namespace arranger {

/// One note of a part's one-measure pattern, in ticks of the file's division.
struct StyleNote {
  std::uint32_t tick = 0;
  std::uint8_t key = 60;
  std::uint8_t velocity = 100;
  std::uint32_t length = 1;
};

/// One accompaniment part and its "Ctab" fields.
struct StylePartDescription {
  std::uint8_t sourceChannel = 8;
  std::string name;                 // up to 8 bytes
  std::uint8_t destination = 8;
  std::uint16_t rootMask = 0x0FFF;  // bit k: plays with chord root k
  std::uint64_t typeMask = (std::uint64_t{1} << 35) - 1; // bit k: plays with chord type k
  std::uint8_t sourceRoot = 0;
  std::uint8_t sourceType = 0;
  std::uint8_t rule = 0;
  std::uint8_t table = 0;
  std::uint8_t highKey = 7;
  std::uint8_t lowLimit = 0;
  std::uint8_t highLimit = 127;
  std::uint8_t retrigger = 0;
  std::uint8_t program = 0;
  std::uint8_t volume = 100;
  std::vector<StyleNote> notes;
};

struct StyleDescription {
  std::string name;
  std::uint8_t numerator = 4;
  std::uint8_t denominatorExponent = 2;
  std::uint32_t tempoMicroseconds = 500000;
  std::uint16_t division = 480;
  int layout = 1;
  bool scrambled = false;
  // Measures of the main, fill, intro and ending sections.
  std::uint32_t mainMeasures = 4;
  std::uint32_t fillMeasures = 1;
  std::uint32_t introMeasures = 2;
  std::uint32_t endingMeasures = 2;
  std::vector<StylePartDescription> parts;
};

/// The bytes of the style file (scrambled with the style key when the description says so).
std::vector<std::uint8_t> WriteStyleFile(const StyleDescription& style);

/// Measures of a section of `style` by its name's kind.
std::uint32_t SectionMeasures(const StyleDescription& style, const std::string& sectionName);

} // namespace arranger
