/*
 * Turns a system exclusive message held in an item value into readable text, and turns typed text
 * or a step up or down back into message bytes. Classify sorts the message by its leading bytes,
 * which carry no F0; LocateParameter then finds the table description of a parameter change, and
 * FindUniversal the record of a universal message. Describing is not read-only: values are
 * clamped, and stepped if asked, and written back into the message. An effect parameter takes its
 * name, limits and unit from the effect type in force, which is looked up in the song before the
 * event. BuildChoiceList runs the same formatter over scratch bytes to list the possible values.
 */
#include "devicedb/voicevault/CSysexDescriber.h"

#include "devicedb/ItemValues.h"
#include "devicedb/voicevault/VoiceTables.h"
#include "platform/com/ComPtr.h"
#include "platform/com/TaskMemory.h"
#include "player/PlayerInterfaces.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace devicedb {

namespace {

// Parallel to tables::ParameterMap(): the block at index b takes its name from index b here, so
// the two tables must keep the same order and a block added to the map needs an entry here.
constexpr const char* kBlockNames[13] = {
    "SYSTEM",       "SYSTEM",       "EFFECT 1",   "EFFECT 1",   "EFFECT 1",
    "EFFECT 1",     "EFFECT 1",     "EFFECT 1",   "DISPLAY DATA", "DISPLAY DATA",
    "MULTI PART",   "MULTI PART",   "DRUM SETUP",
};

/// Walks of the song for the effect type stop after this many events.
constexpr int kMaxSongSteps = 1 << 20;

/// How a value is shown and parsed: the display kinds of both description records.
struct ValueFormat {
  // 1 is the plain number, 2 a text from the table, 3 the number plus offset, 4 a one-decimal
  // quotient, 5 a multiple; any other kind gives no text and parses nothing.
  int kind = 0;
  // Set for kind 2 only; entries may be null or empty, which marks values without a text.
  const char* const* table = nullptr;
  int tableCount = 0;
  // Added to the stored value before scaling when shown, subtracted after scaling when parsed.
  int offset = 0;
  // Divisor for kind 4 and factor for kind 5; FormatOf replaces 0 by 1 so that neither direction
  // divides by zero.
  int scale = 1;
  // Limits of the stored value, not of the displayed number.
  int minimum = 0;
  int maximum = 0;
  const char* unit = "";
};

// The display kind decides which member of the description's value is read, and also what count
// means: the number of table entries for kind 2, the scale for the others.
ValueFormat FormatOf(const ParameterDescription& d) {
  ValueFormat f;
  f.kind = d.displayKind;
  f.minimum = d.minimum;
  f.maximum = d.maximum;
  f.unit = d.unit ? d.unit : "";
  if (f.kind == 2) {
    f.table = d.value.table;
    f.tableCount = d.count;
  } else {
    // For kind 7 the number selects an effect block (see ResolveEffectParameter), so it must not
    // be added to the value.
    f.offset = f.kind == 7 ? 0 : d.value.number;
    f.scale = d.count ? d.count : 1;
  }
  return f;
}

ValueFormat FormatOf(const EffectParameterDescription& d) {
  ValueFormat f;
  f.kind = d.displayKind;
  f.minimum = d.minimum;
  f.maximum = d.maximum;
  f.unit = d.unit ? d.unit : "";
  if (f.kind == 2) {
    f.table = d.value.table;
    // Effect parameter tables carry no count of their own; they are indexed from 0 up to and
    // including the maximum.
    f.tableCount = d.maximum + 1;
  } else {
    f.offset = d.value.number;
    f.scale = d.scale ? d.scale : 1;
  }
  return f;
}

// Values outside the table and null entries give an empty text, which callers take as "no such
// value".
std::string TableText(const ValueFormat& f, int v) {
  return f.table && v >= 0 && v < f.tableCount && f.table[v] ? f.table[v] : "";
}

/// The text of value `v` by its display kind, without the unit.
std::string KindText(const ValueFormat& f, int v) {
  switch (f.kind) {
    case 1: return FormatText("%d", v);
    case 2: return TableText(f, v);
    case 3: return FormatText("%d", v + f.offset);
    case 4: return FormatText("%.1f", static_cast<double>(v + f.offset) / f.scale);
    case 5: return FormatText("%d", (v + f.offset) * f.scale);
    default: return {};
  }
}

/// One step of a single value within its limits; value-table kinds skip empty texts.
int StepValue(const ValueFormat& f, int v, bool up) {
  // A value already at its limit is returned unchanged, and so is one with only empty texts beyond
  // it. With texts "Off", "", "On", a step up from 0 lands on 2.
  for (int next = up ? v + 1 : v - 1; next >= f.minimum && next <= f.maximum;
       next += up ? 1 : -1) {
    if (f.kind != 2 || !TableText(f, next).empty()) return next;
  }
  return v;
}

std::string Trim(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return std::string(text);
}

// Only ASCII letters are changed. With dropBlanks, spaces and tabs vanish too, so "Hall 1" and
// "HALL1" compare equal.
std::string Upper(std::string_view text, bool dropBlanks) {
  std::string out;
  for (char c : text) {
    if (dropBlanks && (c == ' ' || c == '\t')) continue;
    out.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
  }
  return out;
}

bool HasDecimals(std::string_view text) { return text.find('.') != std::string_view::npos; }

/// The number a value text holds (decimals kept), or nothing.
std::optional<double> ReadNumber(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  // strtod stops at the first character that is not part of a number, so "12 dB" reads as 12; text
  // without a leading number gives nothing.
  const double n = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return std::nullopt;
  return n;
}

/// The value of a text by its display kind, clamped to the limits.
std::optional<int> ParseKind(const ValueFormat& f, const std::string& text) {
  // Inverse of KindText. Table texts are tried in three stages: an equal text ignoring case and
  // blanks, then an entry with the same number ("1.0" finds "1"), and finally the number itself as
  // the table index.
  int v = 0;
  if (f.kind == 2) {
    const std::string key = Upper(text, true);
    bool found = false;
    for (int i = 0; i < f.tableCount && !found; ++i) {
      if (f.table[i] && *f.table[i] && Upper(f.table[i], true) == key) {
        v = i;
        found = true;
      }
    }
    const std::optional<double> n = ReadNumber(text);
    for (int i = 0; i < f.tableCount && !found && n; ++i) {
      const std::optional<double> entry = f.table[i] ? ReadNumber(f.table[i]) : std::nullopt;
      if (entry && *entry == *n) {
        v = i;
        found = true;
      }
    }
    if (!found) {
      if (!n) return std::nullopt;
      // No entry matched, so the number is taken as the stored value; the clamp at the end keeps
      // it within the limits.
      v = static_cast<int>(*n);
    }
  } else {
    const std::optional<double> n = ReadNumber(text);
    if (!n) return std::nullopt;
    switch (f.kind) {
      case 1: v = static_cast<int>(std::lround(*n)); break;
      case 3: v = static_cast<int>(std::lround(*n)) - f.offset; break;
      case 4:
        // With scale 10 and offset 0, "1.5" is scaled before rounding and gives 15; rounding first
        // would lose the fraction. "2" gives 20.
        v = static_cast<int>(HasDecimals(text) ? std::lround(*n * f.scale)
                                               : std::lround(*n) * f.scale) -
            f.offset;
        break;
      case 5: v = static_cast<int>(std::lround(*n / f.scale)) - f.offset; break;
      default: return std::nullopt;
    }
  }
  return std::clamp(v, f.minimum, f.maximum);
}

/// Counts the bytes as one mixed-radix number whose digits run from each byte's minimum to
/// its maximum; false at the top (bottom) of the range.
bool StepDigits(BYTE* data, const ParameterDescription* d, int n, bool up) {
  // The last byte is the lowest digit. With digits of 0 to 15, {2, 15} steps up to {3, 0} and {3,
  // 0} steps down to {2, 15}. The limits come from n consecutive descriptions starting at d, one
  // for each byte.
  for (int i = n - 1; i >= 0; --i) {
    if (up ? data[i] < d[i].maximum : data[i] > d[i].minimum) {
      data[i] = static_cast<BYTE>(data[i] + (up ? 1 : -1));
      for (int k = i + 1; k < n; ++k) data[k] = up ? d[k].minimum : d[k].maximum;
      return true;
    }
  }
  return false;
}

/// The number of an effect parameter from its description's name ("... PARAMETER 3 MSB").
int EffectParameterNumber(const char* name) {
  // Returns the number counted from 1, or 0 when the name holds none; ResolveEffectParameter
  // rejects 0. "MSB" is removed first, and atoi skips blanks before the digits and ignores what
  // follows them.
  std::string text = Upper(name ? name : "", false);
  for (std::size_t at; (at = text.find("MSB")) != std::string::npos;) text.erase(at, 3);
  std::size_t at = text.find("PARAMETER");
  if (at != std::string::npos) {
    at += 9;
  } else if ((at = text.find("PARAM")) != std::string::npos) {
    // Steps over "PARAM" and the one separating character after it, as in "PARAM 3".
    at += 6;
  } else {
    return 0;
  }
  return at < text.size() ? std::atoi(text.c_str() + at) : 0;
}

// Such a description does not say by itself how its value reads; ResolveEffectParameter must
// supply the format from the effect type in force.
bool IsEffectParameter(const ParameterDescription& d) {
  return d.dataForm == 4 || d.displayKind == 7;
}

const EffectTypeRecord* FindEffectType(int block, BYTE msb, BYTE lsb) {
  for (const EffectTypeRecord& t : tables::EffectTypes(block))
    if (t.msb == msb && t.lsb == lsb) return &t;
  return nullptr;
}

/// The effect type nearest at or above (at or below) (msb, lsb) in (MSB, LSB) order.
const EffectTypeRecord* NearestEffectType(int block, BYTE msb, BYTE lsb, bool up) {
  const EffectTypeRecord* best = nullptr;
  // MSB and LSB are joined into one key so that types compare in a single order: (1, 5) becomes
  // 261.
  const int at = msb * 256 + lsb;
  for (const EffectTypeRecord& t : tables::EffectTypes(block)) {
    const int key = t.msb * 256 + t.lsb;
    if (up ? key < at : key > at) continue;
    if (!best || (up ? key < best->msb * 256 + best->lsb : key > best->msb * 256 + best->lsb))
      best = &t;
  }
  // Null when no type lies in the asked direction; the stepping code then keeps the old value.
  return best;
}

// The highest nibble goes first: 1034 (0x40A) stored in four bytes gives 0, 4, 0, 10. Bits above
// count nibbles are dropped, so callers limit the value beforehand.
void StoreNibbles(BYTE* data, int value, int count) {
  for (int i = count - 1; i >= 0; --i) {
    data[i] = static_cast<BYTE>(value & 0xF);
    value >>= 4;
  }
}

// Three bytes for each data byte, of which UniversalLimits reads the first two as minimum and
// maximum. The address of this array also serves as the mark of the volume record: other methods
// compare the limits pointer with it to learn whether there is a value to edit.
constexpr BYTE kMasterVolumeLimits[] = {0, 0, 0, 0, 127, 127};

// The three id bytes are compared with message bytes 0, 2 and 3; byte 1 is left out of the match
// and may have any value.
constexpr UniversalRecord kUniversals[] = {
    {{0x7F, 0x04, 0x01}, kMasterVolumeLimits, 2, "Master Volume"},
    {{0x7E, 0x09, 0x01}, nullptr, 0, "General MIDI System On"},
    {{0x7E, 0x09, 0x02}, nullptr, 0, "GM System Off"},
};

} // namespace

std::span<const UniversalRecord> UniversalRecords() { return kUniversals; }

const char* ParameterBlockName(int blockIndex) {
  return blockIndex >= 0 && blockIndex < 13 ? kBlockNames[blockIndex] : "";
}

// Checks that a description's data size fits its form: one byte for form 0, two for forms 1, 2 and
// 4, four for form 3. FormatParameterValue relies on this before it touches the data bytes, since
// a wrong size would make it read or write past them.
bool IsConsistent(const ParameterDescription& d) {
  switch (d.dataForm) {
    case 0:
      return (d.displayKind >= 1 && d.displayKind <= 5) || d.displayKind == 7
                 ? d.dataSize == 1
                 : false;
    case 3: return d.dataSize == 4;
    case 1:
    case 2:
    case 4: return d.dataSize == 2;
    default: return false;
  }
}

// The event id is where the backward search for the effect type starts. Without a site there is no
// song to search, and the type's initial value is used.
CSysexDescriber::CSysexDescriber(ItemValue& value, IUnknown* site, const tagMPID& eventId)
    : m_value(value), m_site(site), m_eventId(eventId) {}

// The upper half of byte 1 separates a parameter change (1) from a bulk dump (0); its lower half
// is ignored, so 43 10 4C and 43 13 4C are the same family. The read position is 3 once the 43 ..
// 4C header is recognised and 0 otherwise.
CSysexDescriber::Family CSysexDescriber::Classify(std::size_t* readPosition) const {
  const std::size_t n = Length();
  const BYTE* m = Bytes();
  if (readPosition) *readPosition = 0;
  if (n == 0 || !(m[0] & 0xFF) || n < 3) return Unknown;
  if (m[0] == 0x43 && m[2] == 0x4C) {
    if (readPosition) *readPosition = 3;
    if ((m[1] >> 4) == 1) return ParameterChange;
    if ((m[1] >> 4) == 0) return BulkDump;
    return Unknown;
  }
  if (m[0] == 0x7E || m[0] == 0x7F) return Universal;
  return Unknown;
}

// Bulk dumps are described but cannot be edited here.
bool CSysexDescriber::IsEditable() const {
  const Family f = Classify();
  return f == ParameterChange || f == Universal;
}

// Bytes 3 to 5 are the parameter's address. The first block whose high and mid ranges hold it and
// whose low run covers it wins, so the order of blocks in the map matters if ranges overlap.
std::optional<CSysexDescriber::Located> CSysexDescriber::LocateParameter() const {
  if (Length() < 6) return std::nullopt;
  const BYTE high = Bytes()[3], mid = Bytes()[4], low = Bytes()[5];
  const std::span<const ParameterBlock> map = tables::ParameterMap();
  for (std::size_t b = 0; b < map.size(); ++b) {
    const ParameterBlock& block = map[b];
    if (high < block.highFirst || high > block.highLast || mid < block.midFirst ||
        mid > block.midLast || low < block.low || low - block.low >= block.count)
      continue;
    Located at;
    at.block = &block;
    at.blockIndex = static_cast<int>(b);
    // The descriptions follow each other by low address: in a block starting at low 2, address 5
    // is index 3.
    at.index = low - block.low;
    at.description = &block.descriptions[at.index];
    return at;
  }
  return std::nullopt;
}

std::string CSysexDescriber::BlockName(int blockIndex) const {
  const std::span<const ParameterBlock> map = tables::ParameterMap();
  if (blockIndex < 0 || blockIndex >= static_cast<int>(map.size())) return {};
  const ParameterBlock& block = map[static_cast<std::size_t>(blockIndex)];
  for (BYTE i = 0; i < block.count; ++i) {
    if (!IsEffectParameter(block.descriptions[i])) continue;
    // The first effect parameter in the block names it by its effect block number; -1 keeps the
    // fixed name, and so does a block without effect parameters.
    switch (block.descriptions[i].value.number) {
      case 0: return "REVERB";
      case 1: return "CHORUS";
      case 2: return "VARIATION";
      case 3: return "INSERTION";
      case 4: return "EQ";
      case -1: return kBlockNames[blockIndex];
      default: return {};
    }
  }
  return kBlockNames[blockIndex];
}

bool CSysexDescriber::DataBytesPresent(const Located& at) const {
  const std::size_t n = at.description->dataSize;
  // The strict comparison leaves room for the closing F7 after the data. One data byte therefore
  // needs a message of at least 8 bytes: six of header and address, the data byte and F7.
  return n > 0 && 6 + n < Length() && Bytes()[Length() - 1] == 0xF7;
}

std::pair<BYTE, BYTE> CSysexDescriber::EffectTypeInForce(const Located& at) {
  // The effect type description of this block, or of the nearest earlier block that has one.
  const std::span<const ParameterBlock> map = tables::ParameterMap();
  // Searching towards earlier blocks lets a block of effect parameters use the type description
  // that stands in a block before it in the map.
  const ParameterBlock* typeBlock = nullptr;
  int typeIndex = 0;
  for (int b = at.blockIndex; b >= 0 && !typeBlock; --b) {
    const ParameterBlock& block = map[static_cast<std::size_t>(b)];
    for (BYTE i = 0; i < block.count; ++i) {
      if (block.descriptions[i].dataForm == 2 && block.descriptions[i].dataSize != 0) {
        typeBlock = &block;
        typeIndex = i;
        break;
      }
    }
  }
  if (!typeBlock) return {0, 0};
  const ParameterDescription& typeDescription = typeBlock->descriptions[typeIndex];
  // The initial type stands for a song that never sets one. MSB and LSB are two neighbouring
  // descriptions, so a type description must be followed by the one for its LSB.
  std::pair<BYTE, BYTE> type{typeDescription.initial[0],
                             typeBlock->descriptions[typeIndex + 1].initial[0]};
  // Only the first high and mid address of the type's block is searched for.
  const BYTE address[3] = {typeBlock->highFirst, typeBlock->midFirst,
                           static_cast<BYTE>(typeBlock->low + typeIndex)};

  if (!m_site) return type;
  com::ComPtr<IMPSongData> song;
  if (FAILED(m_site->QueryInterface(IMPSongData::kIid, song.PutVoid())) || !song) return type;
  // From here on every way out must pass MPUnlock, which is why the loop leaves with break and not
  // with return.
  if (FAILED(song->MPLock(0, nullptr))) return type;
  tagMPID id = m_eventId;
  DWORD cursor = 0;
  bool found = false;
  for (int step = 0; step < kMaxSongSteps && !found; ++step) {
    tagMPEVENT event{};
    // Walks backwards from the described event, so the first match is the latest type set before
    // it; type changes further ahead in the song do not count.
    if (FAILED(song->MPGetPrev(&id, MPDATA_EVENT, &event, &cursor, MPEVENT_LONG_MASK))) break;
    if (event.eStatus & MPEVENT_LONG_MASK) {
      // Wave events carry a path in place of message data. It is not examined, but it is picked up
      // here because it has to be freed as well.
      BYTE* buffer = event.eStatus == MPWAVE
                         ? reinterpret_cast<BYTE*>(event.MPWaveFile.pzPath)
                         : event.pData;
      if (event.eStatus != MPWAVE && buffer) {
        std::string_view m(reinterpret_cast<const char*>(buffer), event.dwSize);
        // Song events may start with F0, while the offsets used here count from the 43 after it.
        if (!m.empty() && static_cast<BYTE>(m[0]) == 0xF0) m.remove_prefix(1);
        // Nine bytes are the header, the address, MSB, LSB and the closing byte; shorter messages
        // do not hold a whole type.
        if (m.size() >= 9 && static_cast<BYTE>(m[0]) == 0x43 &&
            (static_cast<BYTE>(m[1]) >> 4) == 1 && static_cast<BYTE>(m[2]) == 0x4C &&
            static_cast<BYTE>(m[3]) == address[0] && static_cast<BYTE>(m[4]) == address[1] &&
            static_cast<BYTE>(m[5]) == address[2]) {
          type = {static_cast<BYTE>(m[6]), static_cast<BYTE>(m[7])};
          found = true;
        }
      }
      // The buffer and the extension object belong to this loop after each successful call. They
      // are released before the end test below so that the last event does not leak them.
      CoTaskMemFree(buffer);
    }
    if (event.pUnkExtData) event.pUnkExtData->Release();
    if (cursor == 0 || id.dwEventID == 0) break;
  }
  song->MPUnlock(0);
  return type;
}

// The result points into the effect type tables. Null means that the value cannot be read at
// present: the type is unknown, the number lies outside 1 to parameterCount, or this type leaves
// the parameter unused. Each call may walk the song.
const EffectParameterDescription* CSysexDescriber::ResolveEffectParameter(const Located& at) {
  if (!IsConsistent(*at.description)) return nullptr;
  const int block = at.description->value.number;
  const int number = EffectParameterNumber(at.description->name);
  const auto [msb, lsb] = EffectTypeInForce(at);
  const EffectTypeRecord* type = FindEffectType(block, msb, lsb);
  if (!type || number < 1 || number > type->parameterCount) return nullptr;
  const EffectParameterDescription* p = &type->parameters[number - 1];
  return p->used ? p : nullptr;
}

// The data buffer must hold dataSize bytes. It is changed even without a step, because the value
// is clamped and written back; an empty result means that the value has no text.
std::string CSysexDescriber::FormatParameterValue(const Located& at, BYTE* data,
                                                  DWORD stepFlags, std::string* effectName) {
  const ParameterDescription& d = *at.description;
  const ParameterDescription* digits = at.description;
  const int n = d.dataSize;
  const bool up = stepFlags & kStepUp;
  const bool step = stepFlags & (kStepUp | kStepDown);
  if (!IsConsistent(d)) return {};
  const std::string unit = std::string(" ") + (d.unit ? d.unit : "");
  // An empty text stays empty so that a unit never stands alone. Without a unit a trailing blank
  // remains, which BuildChoiceList trims.
  auto withUnit = [&](const std::string& text) { return text.empty() ? text : text + unit; };

  if (IsEffectParameter(d)) {
    const EffectParameterDescription* p = ResolveEffectParameter(at);
    if (!p) return {};
    const ValueFormat f = FormatOf(*p);
    // Form 4 spreads the value over two 7-bit bytes: {1, 44} is 1 * 128 + 44 = 172.
    int v = d.dataForm == 4 ? data[0] * 128 + data[1] : data[0];
    if (step) v = StepValue(f, v, up);
    v = std::clamp(v, f.minimum, f.maximum);
    if (d.dataForm == 4) {
      data[0] = static_cast<BYTE>(v / 128);
      data[1] = static_cast<BYTE>(v % 128);
    } else {
      data[0] = static_cast<BYTE>(v);
    }
    if (effectName) *effectName = p->name ? p->name : "";
    std::string text = KindText(f, v);
    if (!text.empty() && *f.unit) text += std::string(" ") + f.unit;
    // The effect's own unit comes first and the description's unit, for one-byte values only,
    // after it. ApplyText strips them in the reverse order.
    return d.dataForm == 4 ? text : withUnit(text);
  }
  switch (d.dataForm) {
    case 0: {
      const ValueFormat f = FormatOf(d);
      int v = data[0];
      if (step) v = StepValue(f, v, up);
      v = std::clamp(v, f.minimum, f.maximum);
      data[0] = static_cast<BYTE>(v);
      return withUnit(KindText(f, v));
    }
    case 1: {
      if (step) StepDigits(data, digits, n, up);
      // Two nibbles centred on 128 in steps of 0.1: {8, 10} is 138 and shows "1.0". The range is
      // -12.8 to 12.7.
      int value = std::min((data[0] & 0xF) * 16 + (data[1] & 0xF), 255);
      StoreNibbles(data, value, 2);
      return withUnit(FormatText("%.1f", (value - 128) * 0.1));
    }
    case 2: {
      const int block = d.value.number;
      if (step) {
        // One step rarely lands on an existing type, so the bytes first move by one and then jump
        // to the nearest type in that direction. With types (1, 1) and (2, 0), a step up from (1,
        // 1) passes (1, 2) and ends at (2, 0).
        const BYTE before[2] = {data[0], data[1]};
        StepDigits(data, digits, n, up);
        const EffectTypeRecord* t = NearestEffectType(block, data[0], data[1], up);
        // Past the last type (before the first) the value stays.
        data[0] = t ? t->msb : before[0];
        data[1] = t ? t->lsb : before[1];
      }
      const EffectTypeRecord* t = FindEffectType(block, data[0], data[1]);
      return t ? withUnit(t->name) : std::string();
    }
    case 3: {
      if (step) StepDigits(data, digits, n, up);
      // Four nibbles centred on 1024: {0, 4, 0, 10} is 1034 and shows "1.0". A first nibble with
      // bit 3 set counts as 0; without this test the limit below would turn it into the top value
      // 2047.
      int value = (data[0] & 0x8) ? 0
                                  : (data[0] & 0xF) * 4096 + (data[1] & 0xF) * 256 +
                                        (data[2] & 0xF) * 16 + (data[3] & 0xF);
      value = std::min(value, 2047);
      StoreNibbles(data, value, 4);
      return withUnit(FormatText("%.1f", (value - 1024) * 0.1));
    }
    default: return {};
  }
}

std::string CSysexDescriber::DescribeParameterChange(DWORD stepFlags) {
  const std::optional<Located> at = LocateParameter();
  if (!at) return {};
  const ParameterDescription& d = *at->description;
  const std::string test = Upper(d.name ? d.name : "", true);
  auto baseName = [&] {
    // Removes trailing characters of the set D, a, t, 1 and then blanks, so "Display Bitmap Data1"
    // becomes "Display Bitmap". The block's first description must have a name.
    std::string base = at->block->descriptions[0].name;
    while (!base.empty() && std::string_view("Dat1").find(base.back()) != std::string::npos)
      base.pop_back();
    while (!base.empty() && base.back() == ' ') base.pop_back();
    return base;
  };
  const std::string blockName = BlockName(at->blockIndex);
  const std::size_t length = Length();
  if (test.find("DISPLAYBITMAP") != std::string::npos ||
      test.find("BITMAPWINDOW") != std::string::npos) {
    const std::string base = baseName();
    // A message that carries the whole picture is named by the base alone; one that sets a single
    // byte gets its number, counted from 1.
    const bool whole = d.dataSize && 6 + std::size_t{d.dataSize} < length;
    const std::string parameter = whole ? base : FormatText("%s Data%d", base.c_str(), at->index + 1);
    return FormatText("%s:%s: ", blockName.c_str(), parameter.c_str());
  }
  if (test.find("DISPLAYLETTER") != std::string::npos ||
      test.find("MESSAGEWINDOW") != std::string::npos) {
    const std::string base = baseName();
    const std::string parameter =
        at->index ? FormatText("%s Data%d", base.c_str(), at->index + 1) : base;
    std::string letters;
    // The last byte is the closing F7 and is left out of the letters.
    for (std::size_t i = 6; i + 1 < length; ++i) letters.push_back(static_cast<char>(Bytes()[i]));
    return blockName + ":" + parameter + ":" + letters + " ";
  }
  // Without complete data only the name is returned. It is normally free of colons, so Describe
  // finds no place to add a part number.
  if (!DataBytesPresent(*at)) return d.name ? d.name : "";
  BYTE data[4] = {};
  const int n = std::min<int>(d.dataSize, 4);
  std::copy_n(Bytes() + 6, n, data);
  std::string effectName;
  const std::string value = FormatParameterValue(*at, data, stepFlags, &effectName);
  // Copies the clamped or stepped bytes back; this is how a step reaches the message itself.
  std::copy_n(data, n, Bytes() + 6);
  if (IsEffectParameter(d) && !effectName.empty())
    return blockName + ":" + effectName + ":" + value;
  std::string name = d.name ? d.name : "";
  // A following description of size 0 marks the second byte of the same value, so the suffix
  // naming only the first byte is dropped: "Reverb Type MSB" becomes "Reverb Type".
  if (d.dataSize > 1 && at->index + 1 < at->block->count &&
      at->block->descriptions[at->index + 1].dataSize == 0) {
    for (const char* cut : {"MSB", "Msb", "Data1"})
      for (std::size_t p; (p = name.find(cut)) != std::string::npos;) name.erase(p, std::strlen(cut));
    while (!name.empty() && name.back() == ' ') name.pop_back();
  }
  return blockName + ":" + name + ":" + value;
}

std::string CSysexDescriber::DescribeBulkDump() const {
  const std::size_t length = Length();
  const BYTE* m = Bytes();
  if (length < 3 + 5) return {};
  // The byte count is two 7-bit halves: {1, 2} means 130 bytes.
  const std::size_t count = static_cast<std::size_t>(m[3] & 0x7F) * 128 + (m[4] & 0x7F);
  const BYTE high = m[5], mid = m[6], low = m[7];
  // Eight bytes stand before the data and two after it, so a count of 20 needs a length of 30. The
  // first test keeps the unsigned subtraction from wrapping for lengths 8 and 9.
  if (length - 8 < 2 || length - 8 - 2 != count) return {};
  const std::span<const ParameterBlock> map = tables::ParameterMap();
  for (std::size_t b = 0; b < map.size(); ++b) {
    const ParameterBlock& block = map[b];
    // The low address must equal the block's start, unlike in LocateParameter: a dump that begins
    // inside a block is not described.
    if (high < block.highFirst || high > block.highLast || mid < block.midFirst ||
        mid > block.midLast || low != block.low)
      continue;
    std::string text = std::string("Bulk Dump:") + kBlockNames[b];
    // The number is added only for blocks that cover several addresses, and it counts from 0.
    if (block.highLast > block.highFirst) text += FormatText(" %d", high - block.highFirst);
    if (block.midLast > block.midFirst) text += FormatText(" %d", mid - block.midFirst);
    return text + ":" + block.descriptions[0].name;
  }
  return {};
}

const UniversalRecord* CSysexDescriber::FindUniversal() const {
  const std::size_t length = Length();
  if (length < 4) return nullptr;
  for (const UniversalRecord& u : kUniversals) {
    // The length must match exactly: four leading bytes, the data and the closing byte, which
    // makes 7 for Master Volume and 5 for the records without data.
    if (u.id[0] == Bytes()[0] && u.id[1] == Bytes()[2] && u.id[2] == Bytes()[3] &&
        u.dataCount + 5u == length)
      return &u;
  }
  return nullptr;
}

namespace {
// The limits of a universal record's value: 7 bits per data byte.
std::pair<int, int> UniversalLimits(const BYTE* limits, int count) {
  // Joins the limits of the single bytes into limits of the whole value. Master Volume has 0 to 0
  // and then 0 to 127, giving 0 to 127.
  int lo = 0, hi = 0;
  for (int i = 0; i < count; ++i) {
    lo = lo * 128 + limits[i * 3];
    hi = hi * 128 + limits[i * 3 + 1];
  }
  return {lo, hi};
}
} // namespace

std::string CSysexDescriber::DescribeUniversal(DWORD stepFlags) {
  const UniversalRecord* u = FindUniversal();
  if (!u) return {};
  std::string text = std::string(u->name) + ":";
  // Records without a value show only their name and colon, and a step leaves them unchanged.
  if (u->limits != kMasterVolumeLimits) return text;
  int value = Bytes()[4] * 128 + Bytes()[5];
  if (stepFlags & kStepUp) ++value;
  if (stepFlags & kStepDown) --value;
  const auto [lo, hi] = UniversalLimits(u->limits, u->dataCount);
  // Clamping happens without a step too. As the top is 127, byte 4 is written as 0 and byte 5
  // holds the whole value.
  value = std::clamp(value, lo, hi);
  Bytes()[4] = static_cast<BYTE>(value / 128);
  Bytes()[5] = static_cast<BYTE>(value % 128);
  return text + FormatText("%d", value);
}

std::string CSysexDescriber::Describe(DWORD stepFlags) {
  std::size_t position = 0;
  switch (Classify(&position)) {
    case ParameterChange: {
      std::string text = DescribeParameterChange(stepFlags);
      int part = -1;
      if (Length() >= 7) {  // shorter messages have no part address to read
        const BYTE high = Bytes()[3], mid = Bytes()[4];
        if (high == 0x08 || high == 0x09 || high == 0x0A || high == 0x10)
          part = (mid & 0x7F) + 1;
        else if (high >= 0x30 && high <= 0x3F)
          part = (high & 0x0F) + 1;
      }
      // The part number goes before the first colon, behind the block name: mid address 0 turns
      // "MULTI PART:..." into "MULTI PART 1:...". For high addresses 30 to 3F the lower half of
      // that byte gives the number.
      const std::size_t colon = text.find(':');
      if (part >= 0 && colon != std::string::npos) text.insert(colon, FormatText(" %d", part));
      return text;
    }
    case BulkDump: return DescribeBulkDump();
    case Universal: return DescribeUniversal(stepFlags);
    default: return {};
  }
}

// Tells how the data can be edited: 0 a parameter value, 1 nothing to edit, 2 display letters, 3 a
// display bitmap, 5 the master volume.
int CSysexDescriber::GetDataKind() {
  if (Length() <= 6) return 1;
  switch (Classify()) {
    case ParameterChange: {
      const std::optional<Located> at = LocateParameter();
      if (!at) return 1;
      const ParameterDescription& d = *at->description;
      const std::string test = Upper(d.name ? d.name : "", true);
      // The display names are tested before the size checks, since a message for a later byte of
      // the text must still count as letters.
      if (test.find("DISPLAYLETTER") != std::string::npos ||
          test.find("MESSAGEWINDOW") != std::string::npos)
        return 2;
      if (test.find("DISPLAYBITMAP") != std::string::npos ||
          test.find("BITMAPWINDOW") != std::string::npos)
        return 3;
      // Size 0 is the second byte of another parameter, and equal limits leave no other value to
      // choose.
      if (d.dataSize == 0 || (d.dataForm == 0 && d.minimum == d.maximum)) return 1;
      if (IsEffectParameter(d) && !ResolveEffectParameter(*at)) return 1;
      return 0;
    }
    case Universal: {
      const UniversalRecord* u = FindUniversal();
      if (!u) return 0;
      return u->limits == kMasterVolumeLimits ? 5 : 1;
    }
    default: return 1;
  }
}

// False means that the text was not understood, and the message is then unchanged, because each
// branch parses completely before it writes.
bool CSysexDescriber::ApplyText(std::string_view rawText) {
  const Family family = Classify();
  if (family == Universal) {
    const UniversalRecord* u = FindUniversal();
    if (!u || u->limits != kMasterVolumeLimits) return false;
    const std::optional<double> n = ReadNumber(Trim(rawText));
    if (!n) return false;
    const auto [lo, hi] = UniversalLimits(u->limits, u->dataCount);
    const int value = std::clamp(static_cast<int>(std::lround(*n)), lo, hi);
    Bytes()[4] = static_cast<BYTE>(value / 128);
    Bytes()[5] = static_cast<BYTE>(value % 128);
    return true;
  }
  if (family != ParameterChange) return false;
  const std::optional<Located> at = LocateParameter();
  if (!at) return false;
  const ParameterDescription& d = *at->description;
  const std::size_t length = Length();
  // This must come before the consistency check, which accepts no size above 4.
  if (d.dataSize > 4 && d.displayKind == 1) {
    // Display letters: the characters go in as they are, up to the closing byte.
    for (std::size_t i = 0; i < rawText.size() && 6 + i + 1 < length && i < std::size_t{d.dataSize}; ++i)
      Bytes()[6 + i] = static_cast<BYTE>(rawText[i]);
    return true;
  }
  // The data must end before the last byte, so that writing never overwrites the closing F7.
  if (!IsConsistent(d) || 6 + std::size_t{d.dataSize} >= length) return false;
  const EffectParameterDescription* effect =
      IsEffectParameter(d) ? ResolveEffectParameter(*at) : nullptr;
  if (IsEffectParameter(d) && !effect) return false;
  std::string text = Trim(rawText);
  // Strips the units that FormatParameterValue appended, the outermost first, so a displayed text
  // can be applied again as it is. The comparison respects case.
  for (const char* unit : {d.unit, effect ? effect->unit : nullptr}) {
    if (!unit || !*unit) continue;
    const std::string u(unit);
    if (text.size() >= u.size() && text.compare(text.size() - u.size(), u.size(), u) == 0)
      text = Trim(std::string_view(text).substr(0, text.size() - u.size()));
  }
  BYTE* data = Bytes() + 6;
  if (effect) {
    const std::optional<int> v = ParseKind(FormatOf(*effect), text);
    if (!v) return false;
    if (d.dataForm == 4) {
      data[0] = static_cast<BYTE>(*v / 128);
      data[1] = static_cast<BYTE>(*v % 128);
    } else {
      // ParseKind kept the value within the effect's limits; the byte's own description may be
      // narrower.
      data[0] = static_cast<BYTE>(std::clamp<int>(*v, d.minimum, d.maximum));
    }
    return true;
  }
  switch (d.dataForm) {
    case 0: {
      const std::optional<int> v = ParseKind(FormatOf(d), text);
      if (!v) return false;
      data[0] = static_cast<BYTE>(*v);
      return true;
    }
    case 1:
    case 3: {
      const std::optional<double> n = ReadNumber(text);
      if (!n) return false;
      const int top = d.dataForm == 1 ? 255 : 2047;
      const int centre = d.dataForm == 1 ? 128 : 1024;
      // Reverses the 0.1 steps around the centre: "1.0" gives 128 + 10 = 138, stored as 8 and 10,
      // and in form 3 it gives 1034.
      StoreNibbles(data, std::clamp(centre + static_cast<int>(std::lround(*n * 10)), 0, top),
                   d.dataForm == 1 ? 2 : 4);
      return true;
    }
    case 2: {
      const std::string key = Upper(text, true);
      for (const EffectTypeRecord& t : tables::EffectTypes(d.value.number)) {
        // Types are found by name alone, ignoring case and blanks; of two types with equal names
        // the first is used.
        if (Upper(t.name, true) != key) continue;
        data[0] = t.msb;
        data[1] = t.lsb;
        return true;
      }
      return false;
    }
    default: return false;
  }
}

// Both lists run in parallel, one code for each text, and stay empty when the message offers no
// values. The message keeps its bytes, since parameter values are formatted in a scratch copy. For
// effect parameters each step resolves the effect type again, including the walk through the song.
void CSysexDescriber::BuildChoiceList(std::vector<std::string>& texts,
                                      std::vector<std::uint32_t>& codes) {
  texts.clear();
  codes.clear();
  const Family family = Classify();
  if (family == Universal) {
    const UniversalRecord* u = FindUniversal();
    if (!u || u->limits != kMasterVolumeLimits) return;
    const auto [lo, hi] = UniversalLimits(u->limits, u->dataCount);
    for (int v = lo; v <= hi; ++v) {
      texts.push_back(FormatText("%d", v));
      codes.push_back(static_cast<std::uint32_t>(v));  // the volume is its own code
    }
    return;
  }
  if (family != ParameterChange) return;
  const std::optional<Located> at = LocateParameter();
  if (!at || at->description->dataSize < 1 || at->description->dataSize > 4 ||
      !DataBytesPresent(*at))
    return;
  const int n = at->description->dataSize;
  BYTE data[4] = {};
  for (int i = 0; i < n; ++i) data[i] = at->description[i].minimum;
  auto code = [&] {
    std::uint32_t c = 0;
    // The first data byte ends in the lowest eight bits: {1, 2} gives 0x0201.
    for (int i = n - 1; i >= 0; --i) c = (c << 8) | data[i];
    return c;
  };
  // Formatting without a step clamps the scratch bytes, so the code matches the text. A minimum
  // without a text is not listed, and stepping goes on from there.
  std::string first = Trim(FormatParameterValue(*at, data, 0, nullptr));
  if (!first.empty()) {
    texts.push_back(first);
    codes.push_back(code());
  }
  // Each step moves to the next value; the list ends at the top of the range.
  for (int guard = 0; guard < 0x10000; ++guard) {
    BYTE before[4];
    std::copy_n(data, 4, before);
    const std::string text = Trim(FormatParameterValue(*at, data, kStepUp, nullptr));
    // Unchanged bytes mean the top of the range, or a description or effect that cannot be
    // formatted; either way no further step would help.
    if (std::equal(data, data + n, before)) break;
    bool beyond = false;
    for (int i = 0; i < n; ++i) beyond = beyond || data[i] > at->description[i].maximum;
    if (beyond) break;
    // A value without a text is passed over, whereas a text equal to the one before it ends the
    // list.
    if (text.empty()) continue;
    if (!texts.empty() && text == texts.back()) break;
    texts.push_back(text);
    codes.push_back(code());
  }
}


} // namespace devicedb
