/*
 * Reads a style file into memory and works out its sections, meter, tempo, name, layout and
 * channel map. Both load calls take the lock, fill the buffer and hand over to Parse, which checks
 * the header, walks the track once, then reads the part chunks behind it. Section offsets point
 * into the buffer, so the two belong together and are replaced together. A step that fails stores
 * its reason through Refuse and ends the load, which can leave sections found so far in place;
 * results count only after a load that returned true.
 */
#include "plugins/arranger/styles/CStyleFile.h"

#include "plugins/arranger/styles/StyleScramble.h"
#include "plugins/arranger/styles/internal/StyleChunks.h"
#include "plugins/arranger/styles/internal/StyleTrackWalker.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

namespace arranger {

namespace {

constexpr std::string_view kFourMainNames[] = {
    "Main A", "Fill In AA", "Intro A", "Ending A", "Main B", "Fill In BB", "Fill In BA", "Intro B",
    "Ending B", "Main C", "Fill In CC", "Intro C", "Ending C", "Main D", "Fill In DD"};
constexpr std::string_view kTwoMainNames[] = {"Main A", "Fill In AB", "Intro A", "Ending A", "Main B", "Fill In BA"};
constexpr std::string_view kTwoMainFillsNames[] = {"Main A",  "Fill In AA", "Fill In AB", "Intro A",  "Ending A",
                                                   "Main B",  "Fill In BA", "Fill In BB", "Intro B", "Ending B"};

// Track events begin behind the 8 bytes of chunk id and length: 14 + 8 = 22.
constexpr std::uint32_t kTrackDataOffset = kStyleTrackChunkOffset + 8;

/// Reads the whole file at `path` when it is at most kMaxStyleFileBytes long.
bool ReadCapped(const std::string& path, std::vector<std::uint8_t>* bytes, std::string* error) {
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    *error = "cannot open " + path;
    return false;
  }
  bytes->clear();
  std::uint8_t chunk[65536];
  while (true) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
    // Tested before the insert, so the buffer never grows past the cap. A file of exactly 16 MiB
    // passes: 256 full chunks, then a read of 0 bytes ends the loop.
    if (bytes->size() + got > kMaxStyleFileBytes) {
      *error = "file larger than 16 MiB";
      return false;
    }
    bytes->insert(bytes->end(), chunk, chunk + got);
    if (got < sizeof chunk) break;
  }
  // A short read means either end of file or a read error; only ferror tells them apart.
  if (std::ferror(file.get())) {
    *error = "cannot read " + path;
    return false;
  }
  return true;
}

/// A marker's bytes as a string.
std::string_view MarkerText(std::span<const std::uint8_t> file, const StyleEvent& event) {
  return {reinterpret_cast<const char*>(file.data()) + event.dataOffset, event.dataLength};
}

} // namespace

// The spans view constant arrays and stay valid for the whole run. An unknown layout gives an
// empty span.
std::span<const std::string_view> StyleLayoutNames(int layout) {
  switch (layout) {
    case kLayoutFourMain: return kFourMainNames;
    case kLayoutTwoMain: return kTwoMainNames;
    case kLayoutTwoMainFills: return kTwoMainFillsNames;
    default: return {};
  }
}

// Zero would mean destination channel 0, so the map has to start out as "no part".
CStyleFile::CStyleFile() { m_channelMap.fill(kNoPart); }

// Taking the lock makes destruction wait for a load still running on another thread.
CStyleFile::~CStyleFile() { std::lock_guard guard(m_lock); }

bool CStyleFile::Load(const std::string& path, std::uint32_t resolution) {
  std::unique_lock guard(m_lock);
  m_path = path;
  m_buffer.clear();
  // ReadTrack only appends sections, so the old ones must go before a new parse.
  m_sections.clear();
  if (path.empty()) return Refuse("no path");
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (!ReadCapped(path, &bytes, &error)) return Refuse(std::move(error));
  m_buffer = std::move(bytes);
  return Parse(resolution);
}

// Leaves m_path alone, as these bytes come without a path.
bool CStyleFile::LoadBytes(std::vector<std::uint8_t> bytes, std::uint32_t resolution) {
  std::unique_lock guard(m_lock);
  m_sections.clear();
  if (bytes.size() > kMaxStyleFileBytes) {
    m_buffer.clear();
    return Refuse("file larger than 16 MiB");
  }
  m_buffer = std::move(bytes);
  return Parse(resolution);
}

// Returns false so that a caller can store the reason and leave in one statement.
bool CStyleFile::Refuse(std::string reason) {
  m_error = std::move(reason);
  return false;
}

bool CStyleFile::Parse(std::uint32_t resolution) {
  m_error.clear();
  if (!ParseHeader()) {
    // The reason from the untouched bytes is kept, because a second failure would describe the
    // converted bytes and mean little to the user.
    const std::string plainError = m_error;
    ScrambleStyleBytes(m_buffer);
    if (!ParseHeader()) return Refuse(plainError);
  }
  if (!ReadTrack(resolution)) return false;
  ReadChannelMap();
  ClassifyLayout();
  // A scrambled file has left the refusal of its first header check here, although the load
  // succeeded.
  m_error.clear();
  return true;
}

// Can run twice in one load, before and after unscrambling, and overwrites the header fields each
// time.
bool CStyleFile::ParseHeader() {
  const std::span<const std::uint8_t> file = m_buffer;
  const auto size = static_cast<std::uint32_t>(file.size());
  if (!HasChunkId(file, 0, size, "MThd")) return Refuse("expected 'MThd' at offset 0");
  if (size < kTrackDataOffset) return Refuse("header past the end at offset 4");
  m_headerLength = ReadBigEndian(file, 4, 4);
  m_format = static_cast<std::uint16_t>(ReadBigEndian(file, 8, 2));
  m_trackCount = static_cast<std::uint16_t>(ReadBigEndian(file, 10, 2));
  if (m_format != 0) return Refuse("format " + std::to_string(m_format) + " at offset 8, expected 0");
  if (m_trackCount != 1) return Refuse(std::to_string(m_trackCount) + " tracks at offset 10, expected 1");
  m_division = ReadBigEndian(file, 12, 2);
  // With the top bit set, a MIDI division counts SMPTE frames and not ticks per quarter note,
  // which the tick conversion needs.
  if (m_division == 0 || (m_division & 0x8000)) return Refuse("division " + std::to_string(m_division) + " at offset 12");
  if (!HasChunkId(file, kStyleTrackChunkOffset, size, "MTrk")) return Refuse("expected 'MTrk' at offset 14");
  m_trackLength = ReadBigEndian(file, 18, 4);
  // The size check above keeps this subtraction from wrapping, and no sum with the untrusted
  // length is formed. A file of 100 bytes allows a track of at most 78.
  if (m_trackLength > size - kTrackDataOffset) return Refuse("track past the end at offset 18");
  return true;
}

bool CStyleFile::ReadTrack(std::uint32_t resolution) {
  // Defaults for a track that names none: 4/4 and 500000 microseconds per quarter note, which is
  // 120 beats per minute.
  m_numerator = 4;
  m_denominatorExponent = 2;
  m_tempo = {0x07, 0xA1, 0x20};
  m_styleName.clear();
  m_setupOffset = 0;
  const std::span<const std::uint8_t> file = m_buffer;
  StyleTrackWalker walker(file, kTrackDataOffset, GetTrackEnd());
  StyleTickConverter converter(m_division, resolution);
  std::uint64_t timeFromStart = 0;
  std::uint64_t timeSinceMarker = 0;
  int markers = 0;
  auto measureLength = [&] {
    // For 6/8 at resolution 480: 6 * 480 * 4 = 11520, shifted right by 3 gives 1440 ticks. The
    // exponent comes from the file; a shift of 64 or more would be undefined, and at 63 the result
    // is 0, which closeSection refuses.
    return (std::uint64_t{m_numerator} * resolution * 4) >> std::min<int>(m_denominatorExponent, 63);
  };
  // Gives the last section its length, whole measures rounded up.
  auto closeSection = [&]() -> bool {
    const std::uint64_t measure = measureLength();
    if (measure == 0) return Refuse("measure length 0");
    // With a measure of 1920, 1921 ticks become 3840 while 1920 stay 1920. A marker followed at
    // once by another gives 0 and is refused.
    const std::uint64_t length = (timeSinceMarker + measure - 1) / measure * measure;
    StyleSection& section = m_sections.back();
    if (length == 0) return Refuse("section '" + section.name + "' has no length");
    if (length > std::numeric_limits<std::uint32_t>::max()) return Refuse("section '" + section.name + "' too long");
    section.length = static_cast<std::uint32_t>(length);
    return true;
  };
  StyleEvent event;
  while (true) {
    const WalkStep step = walker.Next(&event);
    if (step == WalkStep::Error) return Refuse(walker.Error());
    if (step == WalkStep::End) break;
    // Converted before any event is skipped, since the deltas of notes and controllers also move
    // the time on.
    const std::uint32_t ticks = converter.Add(event.delta);
    timeFromStart += ticks;
    timeSinceMarker += ticks;
    if (event.status != 0xFF) continue;
    const std::uint8_t* data = file.data() + event.dataOffset;
    switch (event.metaType) {
      case 0x03:
        // Several name events at tick 0 are joined; bytes outside 32 to 127 become blanks.
        if (timeFromStart == 0)
          for (std::uint32_t i = 0; i < event.dataLength; ++i)
            m_styleName += data[i] < 32 || data[i] > 127 ? ' ' : static_cast<char>(data[i]);
        break;
      case 0x51:
        if (timeFromStart == 0 && event.dataLength >= 3) std::memcpy(m_tempo.data(), data, 3);
        break;
      case 0x58:
        // Only the meter at tick 0 counts, so all sections are rounded with the same measure
        // length.
        if (timeFromStart == 0 && event.dataLength >= 2) {
          m_numerator = data[0];
          m_denominatorExponent = data[1];
        }
        break;
      case 0x06: {
        const std::string_view text = MarkerText(file, event);
        const std::string at = " at offset " + std::to_string(event.dataOffset);
        // Marker 0 must be "SFF1" and marker 1 "SInt"; from marker 2 on, each one opens a section.
        if (markers == 0 && text != "SFF1") return Refuse("expected marker 'SFF1'" + at);
        if (markers == 1) {
          if (text != "SInt") return Refuse("expected marker 'SInt'" + at);
          m_setupOffset = event.nextOffset;
        }
        if (markers >= 2) {
          // The previous section must be closed before the push and before timeSinceMarker is
          // reset, because closeSection works on the last entry and that count.
          if (!m_sections.empty() && !closeSection()) return false;
          m_sections.push_back({event.nextOffset, 0, std::string(text)});
        }
        ++markers;
        timeSinceMarker = 0;
        break;
      }
      default: break;
    }
  }
  if (m_styleName.empty()) m_styleName = "no name";
  if (m_sections.empty()) return Refuse("no section");
  // No marker follows the last section, so the end of the track closes it.
  return closeSection();
}

void CStyleFile::ReadChannelMap() {
  m_channelMap.fill(kNoPart);
  const std::span<const std::uint8_t> file = m_buffer;
  StyleSegmentWalker segments(file, GetTrackEnd());
  StyleSegment segment;
  while (segments.Next(&segment)) {
    std::uint32_t at = segment.tablesBegin;
    StylePartChunk chunk;
    while (NextPartChunk(file, &at, segment.tablesEnd, &chunk)) {
      // Bytes 0 and 9 are read below, so a shorter chunk is passed over.
      if (chunk.length < 10) continue;
      const std::uint8_t source = file[chunk.offset] & 15;
      // The first chunk for a source channel wins across all segments, which gives one map for the
      // whole style. The mask keeps a destination within 0 to 15, so it cannot be mistaken for
      // kNoPart.
      if (m_channelMap[source] == kNoPart) m_channelMap[source] = file[chunk.offset + 9] & 15;
    }
  }
}

// A layout matches when the section names equal the beginning of its list, so short files can fit
// several and the order of trial decides: "Main A", "Fill In AA" alone is taken as the four-main
// layout. Names that fit none fall back to the two-main layout.
void CStyleFile::ClassifyLayout() {
  if (m_sections.empty()) {
    m_layout = kLayoutFourMain;
    return;
  }
  auto matches = [this](int layout) {
    const auto names = StyleLayoutNames(layout);
    if (m_sections.size() > names.size()) return false;
    for (std::size_t i = 0; i < m_sections.size(); ++i)
      if (m_sections[i].name != names[i]) return false;
    return true;
  };
  for (const int layout : {kLayoutFourMain, kLayoutTwoMainFills, kLayoutTwoMain})
    if (matches(layout)) {
      m_layout = layout;
      return;
    }
  m_layout = kLayoutTwoMain;
}

std::string CStyleFile::GetSectionName(int index) const {
  return index >= 0 && index < GetSectionCount() ? m_sections[index].name : std::string();
}

std::uint32_t CStyleFile::GetSectionClock(int index) const {
  return index >= 0 && index < GetSectionCount() ? m_sections[index].length : 0;
}

int CStyleFile::CountMainSections() const {
  int count = 0;
  for (const StyleSection& section : m_sections) count += section.name.find("Main") != std::string::npos;
  return count;
}

} // namespace arranger
