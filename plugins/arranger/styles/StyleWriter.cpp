#include "plugins/arranger/styles/StyleWriter.h"

#include "plugins/arranger/styles/CStyleFile.h"
#include "plugins/arranger/styles/StyleScramble.h"

#include <algorithm>

namespace arranger {

namespace {

using Bytes = std::vector<std::uint8_t>;

void StyleWriterPutBig(Bytes* out, std::uint64_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out->push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutVarlen(Bytes* out, std::uint32_t value) {
  std::uint8_t groups[5];
  int count = 0;
  do {
    groups[count++] = value & 0x7F;
    value >>= 7;
  } while (value);
  while (count--) out->push_back(static_cast<std::uint8_t>(groups[count] | (count ? 0x80 : 0)));
}

void PutText(Bytes* out, const std::string& text) { out->insert(out->end(), text.begin(), text.end()); }

/// An event at an absolute time; note offs sort before the other events of their time.
struct TimedEvent {
  std::uint32_t time;
  int order;
  Bytes bytes;
};

/// Track events written with running status for repeated channel statuses.
class TrackBuilder {
 public:
  void Add(const TimedEvent& event) {
    PutVarlen(&m_bytes, event.time - m_time);
    m_time = event.time;
    const std::uint8_t status = event.bytes[0];
    const bool channel = status < 0xF0;
    const bool running = channel && status == m_runningStatus;
    m_bytes.insert(m_bytes.end(), event.bytes.begin() + (running ? 1 : 0), event.bytes.end());
    m_runningStatus = channel ? status : 0;
  }
  void Meta(std::uint32_t time, std::uint8_t type, const Bytes& data) {
    Bytes bytes{0xFF, type};
    PutVarlen(&bytes, static_cast<std::uint32_t>(data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
    Add({time, 0, bytes});
  }
  void Marker(std::uint32_t time, const std::string& text) { Meta(time, 0x06, Bytes(text.begin(), text.end())); }
  void AddSorted(std::vector<TimedEvent> events) {
    std::stable_sort(events.begin(), events.end(), [](const TimedEvent& a, const TimedEvent& b) {
      return a.time != b.time ? a.time < b.time : a.order < b.order;
    });
    for (const TimedEvent& event : events) Add(event);
  }
  std::uint32_t Time() const { return m_time; }
  const Bytes& Data() const { return m_bytes; }

 private:
  Bytes m_bytes;
  std::uint32_t m_time = 0;
  std::uint8_t m_runningStatus = 0;
};

void Chunk(Bytes* out, const char* id, const Bytes& data) {
  out->insert(out->end(), id, id + 4);
  StyleWriterPutBig(out, data.size(), 4);
  out->insert(out->end(), data.begin(), data.end());
}

Bytes PartTable(const StylePartDescription& part) {
  Bytes table{part.sourceChannel};
  std::string name = part.name.substr(0, 8);
  name.resize(8, ' ');
  PutText(&table, name);
  table.push_back(part.destination);
  table.push_back(0); // editable flag
  StyleWriterPutBig(&table, part.rootMask, 2);
  StyleWriterPutBig(&table, part.typeMask, 5);
  for (const std::uint8_t field : {part.sourceRoot, part.sourceType, part.rule, part.table, part.highKey,
                                   part.lowLimit, part.highLimit, part.retrigger, std::uint8_t{0}})
    table.push_back(field);
  return table;
}

/// "Sdec" and the part tables of the sections whose names are `names`.
Bytes Segment(const StyleDescription& style, const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : ",") + name;
  Bytes segment;
  Chunk(&segment, "Sdec", Bytes(joined.begin(), joined.end()));
  for (const StylePartDescription& part : style.parts) Chunk(&segment, "Ctab", PartTable(part));
  return segment;
}

} // namespace

std::uint32_t SectionMeasures(const StyleDescription& style, const std::string& sectionName) {
  if (sectionName.starts_with("Fill")) return style.fillMeasures;
  if (sectionName.starts_with("Intro")) return style.introMeasures;
  if (sectionName.starts_with("Ending")) return style.endingMeasures;
  return style.mainMeasures;
}

std::vector<std::uint8_t> WriteStyleFile(const StyleDescription& style) {
  const std::uint32_t measure = (std::uint32_t{style.numerator} * style.division * 4) >> style.denominatorExponent;
  TrackBuilder track;
  track.Meta(0, 0x03, Bytes(style.name.begin(), style.name.end()));
  track.Meta(0, 0x51, {static_cast<std::uint8_t>(style.tempoMicroseconds >> 16),
                       static_cast<std::uint8_t>(style.tempoMicroseconds >> 8),
                       static_cast<std::uint8_t>(style.tempoMicroseconds)});
  track.Meta(0, 0x58, {style.numerator, style.denominatorExponent, 24, 8});
  track.Marker(0, "SFF1");
  track.Marker(0, "SInt");
  for (const StylePartDescription& part : style.parts) {
    const auto channel = static_cast<std::uint8_t>(part.sourceChannel & 15);
    track.Add({0, 1, {static_cast<std::uint8_t>(0xB0 | channel), 0, 0}});
    track.Add({0, 1, {static_cast<std::uint8_t>(0xC0 | channel), part.program}});
    track.Add({0, 1, {static_cast<std::uint8_t>(0xB0 | channel), 7, part.volume}});
  }
  std::vector<std::string> loops;
  std::vector<std::string> edges;
  std::uint32_t sectionStart = track.Time();
  for (const std::string_view nameView : StyleLayoutNames(style.layout)) {
    const std::string name(nameView);
    (name.starts_with("Intro") || name.starts_with("Ending") ? edges : loops).push_back(name);
    track.Marker(sectionStart, name);
    const std::uint32_t measures = SectionMeasures(style, name);
    std::vector<TimedEvent> events;
    for (std::uint32_t m = 0; m < measures; ++m)
      for (const StylePartDescription& part : style.parts)
        for (const StyleNote& note : part.notes) {
          const auto channel = static_cast<std::uint8_t>(part.sourceChannel & 15);
          const std::uint32_t on = sectionStart + m * measure + note.tick;
          events.push_back({on, 1, {static_cast<std::uint8_t>(0x90 | channel), note.key, note.velocity}});
          events.push_back({on + note.length, 0, {static_cast<std::uint8_t>(0x90 | channel), note.key, 0}});
        }
    track.AddSorted(std::move(events));
    sectionStart += measures * measure;
  }
  track.Meta(sectionStart, 0x2F, {});

  Bytes file;
  Bytes header;
  StyleWriterPutBig(&header, 0, 2);
  StyleWriterPutBig(&header, 1, 2);
  StyleWriterPutBig(&header, style.division, 2);
  Chunk(&file, "MThd", header);
  Chunk(&file, "MTrk", track.Data());
  Bytes casm;
  Chunk(&casm, "CSEG", Segment(style, loops));
  Chunk(&casm, "CSEG", Segment(style, edges));
  Chunk(&file, "CASM", casm);
  if (style.scrambled) ScrambleStyleBytes(file);
  return file;
}

} // namespace arranger
