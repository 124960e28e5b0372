// Writes our style set: each readable description given (a ".style" file) becomes a style file
// "<name>.stx" in the output folder, written through a temporary file and renamed.
//
// Description lines (words separated by blanks, "#" starts a comment):
//   name <style name ...>            meter <numerator> <denominator>   tempo <beats per minute>
//   division <ticks per quarter>     layout <0 four-main | 1 two-main | 2 two-main with fills>
//   scramble <0|1>                   measures <main> <fill> <intro> <ending>
//   part <source channel> <name> dest <channel> table <t> rule <r> retrigger <k> low <key>
//        high <key> program <p> volume <v> [root <pitch class>] [type <chord type>]
//   notes <source channel> <tick>:<key>:<velocity>:<length> ...   (one measure, file ticks)
#include "platform/registry/FileIo.h"
#include "plugins/arranger/styles/StyleWriter.h"

#include <bit>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

using arranger::StyleDescription;
using arranger::StyleNote;
using arranger::StylePartDescription;

int Number(const std::string& word) {
  std::size_t used = 0;
  const int value = std::stoi(word, &used);
  if (used != word.size()) throw std::invalid_argument("not a number: " + word);
  return value;
}

std::uint8_t Byte(const std::string& word) {
  const int value = Number(word);
  if (value < 0 || value > 255) throw std::invalid_argument("out of range: " + word);
  return static_cast<std::uint8_t>(value);
}

StylePartDescription& PartOn(StyleDescription& style, int channel) {
  for (StylePartDescription& part : style.parts)
    if (part.sourceChannel == channel) return part;
  throw std::invalid_argument("notes for a channel without part: " + std::to_string(channel));
}

StylePartDescription ParsePart(std::istringstream& words) {
  StylePartDescription part;
  std::string word;
  words >> word;
  part.sourceChannel = Byte(word);
  words >> part.name;
  while (words >> word) {
    std::string value;
    if (!(words >> value)) throw std::invalid_argument("no value for " + word);
    const std::uint8_t byte = Byte(value);
    if (word == "dest") part.destination = byte;
    else if (word == "table") part.table = byte;
    else if (word == "rule") part.rule = byte;
    else if (word == "retrigger") part.retrigger = byte;
    else if (word == "low") part.lowLimit = byte;
    else if (word == "high") part.highLimit = byte;
    else if (word == "program") part.program = byte;
    else if (word == "volume") part.volume = byte;
    else if (word == "root") part.sourceRoot = byte;
    else if (word == "type") part.sourceType = byte;
    else throw std::invalid_argument("unknown part field " + word);
  }
  return part;
}

StyleNote ParseNote(const std::string& word) {
  StyleNote note;
  char colon[3];
  unsigned tick = 0, key = 0, velocity = 0, length = 0;
  std::istringstream in(word);
  if (!(in >> tick >> colon[0] >> key >> colon[1] >> velocity >> colon[2] >> length) || key > 127 ||
      velocity == 0 || velocity > 127 || length == 0)
    throw std::invalid_argument("bad note " + word);
  note.tick = tick;
  note.key = static_cast<std::uint8_t>(key);
  note.velocity = static_cast<std::uint8_t>(velocity);
  note.length = length;
  return note;
}

StyleDescription Parse(std::istream& in) {
  StyleDescription style;
  std::string line;
  while (std::getline(in, line)) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string key;
    if (!(words >> key)) continue;
    std::string word;
    if (key == "name") {
      std::getline(words >> std::ws, style.name);
    } else if (key == "meter") {
      words >> word;
      style.numerator = Byte(word);
      words >> word;
      const int denominator = Number(word);
      if (denominator <= 0 || !std::has_single_bit(static_cast<unsigned>(denominator)))
        throw std::invalid_argument("denominator " + word);
      style.denominatorExponent = static_cast<std::uint8_t>(std::countr_zero(static_cast<unsigned>(denominator)));
    } else if (key == "tempo") {
      words >> word;
      style.tempoMicroseconds = 60000000u / static_cast<unsigned>(Number(word));
    } else if (key == "division") {
      words >> word;
      style.division = static_cast<std::uint16_t>(Number(word));
    } else if (key == "layout") {
      words >> word;
      style.layout = Number(word);
    } else if (key == "scramble") {
      words >> word;
      style.scrambled = Number(word) != 0;
    } else if (key == "measures") {
      for (std::uint32_t* measures :
           {&style.mainMeasures, &style.fillMeasures, &style.introMeasures, &style.endingMeasures}) {
        words >> word;
        *measures = static_cast<std::uint32_t>(Number(word));
      }
    } else if (key == "part") {
      style.parts.push_back(ParsePart(words));
    } else if (key == "notes") {
      words >> word;
      StylePartDescription& part = PartOn(style, Number(word));
      while (words >> word) part.notes.push_back(ParseNote(word));
    } else {
      throw std::invalid_argument("unknown line " + key);
    }
  }
  return style;
}

std::string StemOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  return file.substr(0, file.find_last_of('.'));
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <output folder> <description.style>...\n", argv[0]);
    return 2;
  }
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i]);
    if (!in) {
      std::fprintf(stderr, "%s: cannot open\n", argv[i]);
      return 1;
    }
    try {
      const auto bytes = arranger::WriteStyleFile(Parse(in));
      const std::string out = std::string(argv[1]) + "/" + StemOf(argv[i]) + ".stx";
      if (!registry::ReplaceFile(out, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
        std::fprintf(stderr, "%s: cannot write\n", out.c_str());
        return 1;
      }
    } catch (const std::exception& error) {
      std::fprintf(stderr, "%s: %s\n", argv[i], error.what());
      return 1;
    }
  }
  return 0;
}
