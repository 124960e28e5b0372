/*
 * Turns a stream of system exclusive bytes into engine settings, keeping its place in members so
 * that a message may be split over several Feed calls. Step tells the message kind from the first
 * byte, HeaderByte gathers the address, and ResolveAddress picks the table of 128 specs that
 * describes the data. DataByte and CompleteParameter then cut the data into parameters, which
 * StoreParameter writes at once. Costlier follow-up work is only marked, and End runs it once
 * through RunDeferred. Universal messages are buffered instead and interpreted whole at the end.
 */
#include "synth/engine/SysExParser.h"

#include <algorithm>

#include "synth/engine/EngineTables.h"
#include "synth/engine/ToneGeneratorEngine.h"

namespace synth {

namespace {

// How a completed parameter is stored.
enum Store : uint8_t {
  kSystemByte, kTune, kSpecial, kEffectType, kEffect14, kEffectByte, kPartByte, kPartBank,
  kPartReserve, kPartMode, kPartSameKey, kDrumByte, kModel27, kCompatSystem, kCompatReserve,
  kCompatPart, kCompatDepth, kCompatDrum
};

// Deferred actions, run once each at the message's end in this order.
enum Action : uint8_t {
  // The value is the bit tested in m_deferred, and RunDeferred scans upwards, so moving an entry
  // changes the run order. A program selection (5) thus runs before the attack (8) and release (9)
  // updates.
  kNoAction, kTuneApplied, kVolumeApplied, kAttenuationApplied, kLevelReapplied,
  kProgramSelected, kChannelChanged, kNotesDamped, kAttackReapplied, kReleaseUpdated,
  kReservesReplaced
};

// Node numbers.
enum Node : int { kNoNode, kSystemNode, kEffectNode, kPartNode, kDrumNode, kModel27Node,
                  kCompatSystemNode, kCompatReserveNode, kCompatPartNode,
                  kCompatDepthNode, kCompatDrumNode, kCompatModeNode };

using SpecTable = std::array<ParamSpec, 128>;
// A span of 255 marks an address the node does not hold. Inside a run of data such addresses are
// passed over; as a start address they are refused.
constexpr ParamSpec kAbsent{255, 0, 0, 0, 0};
// A span of 0 marks a later byte of a longer parameter, so a message cannot start in its middle.
constexpr ParamSpec kContinuation{0, 0, 0, 0, 0};

constexpr SpecTable Absent() {
  SpecTable t{};
  // A default spec has span 0, which would read as a continuation, so each entry is set to kAbsent
  // before the real ones are filled in.
  for (auto& s : t) s = kAbsent;
  return t;
}

constexpr SpecTable SystemSpecs() {
  SpecTable t = Absent();
  // One parameter of four bytes; addresses 1 to 3 are its continuation. StoreParameter limits the
  // four bytes one by one, since the range here is applied to the first byte only.
  t[0] = {4, 0, 15, kTuneApplied, kTune};
  t[1] = t[2] = t[3] = kContinuation;
  t[4] = {1, 0, 127, kVolumeApplied, kSystemByte};
  t[5] = {1, 0, 127, kAttenuationApplied, kSystemByte};
  t[6] = {1, 40, 88, 0, kSystemByte};
  for (int i = 0x7D; i <= 0x7F; ++i) t[i] = {1, 0, 127, 0, kSpecial};
  return t;
}

constexpr SpecTable EffectSpecs() {
  SpecTable t = Absent();
  for (int low = 0; low < 128; ++low) {
    // Offsets that fx::FromAddress does not know are negative and stay absent.
    const int o = fx::FromAddress(low);
    if (o < 0) continue;
    if (o == fx::kReverbType || o == fx::kChorusType || o == fx::kVariationType) {
      t[low] = {2, 0, 127, 0, kEffectType};
    } else if (o == fx::kReverbType + 1 || o == fx::kChorusType + 1 || o == fx::kVariationType + 1) {
      t[low] = kContinuation;
    } else if (o >= fx::kVariationParams && o < fx::kVariationParams + 20) {
      // The 20 bytes from kVariationParams form ten two-byte values: even offsets start one, odd
      // offsets continue it.
      t[low] = (o - fx::kVariationParams) % 2 == 0 ? ParamSpec{2, 0, 127, 0, kEffect14} : kContinuation;
    } else if (o == fx::kReverbPan || o == fx::kChorusPan || o == fx::kVariationPan) {
      t[low] = {1, 1, 127, 0, kEffectByte};
    } else if (o == fx::kConnection) {
      t[low] = {1, 0, 1, 0, kEffectByte};
    } else {
      t[low] = {1, 0, 127, 0, kEffectByte};
    }
  }
  return t;
}

constexpr SpecTable PartSpecs() {
  SpecTable t = Absent();
  for (int low = 0; low < 128; ++low) {
    const int i = pp::FromAddress(low);
    if (i < 0) continue;
    // The plain case, one byte from 0 to 127; the chain below narrows the range or adds an action
    // where a parameter needs it.
    ParamSpec s{1, 0, 127, 0, kPartByte};
    if (i == pp::kReserve) s = {1, 0, 64, 0, kPartReserve};
    else if (i == pp::kBankMsb || i == pp::kBankLsb) s = {1, 0, 127, 0, kPartBank};
    else if (i == pp::kProgram) s = {1, 0, 127, kProgramSelected, kPartBank};
    else if (i == pp::kRxChannel) s = {1, 0, 127, kChannelChanged, kPartByte};
    else if (i == pp::kPoly) s = {1, 0, 1, kNotesDamped, kPartByte};
    else if (i == pp::kSameKey) s = {1, 0, 2, 0, kPartSameKey};
    else if (i == pp::kPartMode) s = {1, 0, 3, 0, kPartMode};
    else if (i == pp::kNoteShift) s = {1, 40, 88, 0, kPartByte};
    else if (i == pp::kDetuneHigh || i == pp::kDetuneLow) s = {1, 0, 15, 0, kPartByte};
    else if (i == pp::kVolume) s = {1, 0, 127, kLevelReapplied, kPartByte};
    else if (i == pp::kAttack) s = {1, 0, 127, kAttackReapplied, kPartByte};
    else if (i == pp::kRelease) s = {1, 0, 127, kReleaseUpdated, kPartByte};
    else if (i == pp::kModWheel || i == pp::kBend || i == pp::kChannelPressure ||
             i == pp::kKeyPressure || i == pp::kAc1 || i == pp::kAc2) s = {1, 40, 88, 0, kPartByte};
    else if (i >= pp::kRx && i < pp::kRx + 17) {
      // Of the 17 receive switches only the note switch damps the part's notes when it is written.
      s = {1, 0, 1, i == pp::kRx + rx::kNotes ? kNotesDamped : kNoAction, kPartByte};
    } else if (i == pp::kAc1Number || i == pp::kAc2Number) s = {1, 0, 95, 0, kPartByte};
    else if (i == pp::kPortaSwitch) s = {1, 0, 1, 0, kPartByte};
    else if (i == pp::kVelLow || i == pp::kVelHigh) s = {1, 1, 127, 0, kPartByte};
    // Addresses 29h to 2Fh have no image index and stay absent, so a dump that runs from the first
    // block into the second crosses a gap of seven.
    t[low] = s;
  }
  return t;
}

constexpr SpecTable DrumSpecs() {
  SpecTable t = Absent();
  for (int low = 0; low < 16; ++low) {
    // Bytes 8, 9 and 10 are switches and are clamped to 0 or 1.
    const bool sw = low == 8 || low == 9 || low == 10;
    t[low] = {1, 0, static_cast<uint8_t>(sw ? 1 : 127), 0, kDrumByte};
  }
  return t;
}

constexpr SpecTable Model27Specs() {
  SpecTable t = Absent();
  // The third byte belongs to the parameter's span, but the stored value is built from the first
  // two.
  t[0] = {3, 0, 15, 0, kModel27};
  t[1] = t[2] = kContinuation;
  return t;
}

constexpr SpecTable CompatSystemSpecs() {
  SpecTable t = Absent();
  // The action is 0 throughout this table because several parameters share kCompatSystem;
  // StoreParameter defers the right action itself.
  t[0] = {4, 0, 15, 0, kCompatSystem};
  t[1] = t[2] = t[3] = kContinuation;
  t[4] = {1, 0, 127, 0, kCompatSystem};
  t[5] = {1, 40, 88, 0, kCompatSystem};
  t[0x7F] = {1, 0, 127, 0, kCompatSystem};
  return t;
}

constexpr SpecTable CompatReserveSpecs() {
  SpecTable t = Absent();
  // Each reserve marks the same action, which runs once at the end when all the values have been
  // collected.
  for (int i = 0x10; i <= 0x1F; ++i) t[i] = {1, 0, 28, kReservesReplaced, kCompatReserve};
  for (int i = 0x30; i <= 0x3F; ++i) {
    // These four entries take 0 to 7, the rest of the block 0 to 127.
    const bool macro = i == 0x30 || i == 0x31 || i == 0x32 || i == 0x38;
    t[i] = {1, 0, static_cast<uint8_t>(macro ? 7 : 127), 0, kCompatReserve};
  }
  return t;
}

// The image index of each compatibility part-block address (-1: none, -2: handled apart).
constexpr std::array<int8_t, 128> CompatPartMap() {
  std::array<int8_t, 128> m{};
  for (auto& v : m) v = -1;
  m[0x00] = -2;
  m[0x01] = -2;
  m[0x02] = pp::kRxChannel;
  // Addresses 03h to 12h carry the first 16 receive switches in rx:: order. The seventeenth, bank
  // select, sits apart at 23h, so the loop must stop at 16.
  for (int i = 0; i < 16; ++i) m[0x03 + i] = static_cast<int8_t>(pp::kRx + i);
  m[0x13] = pp::kPoly;
  m[0x14] = pp::kSameKey;
  m[0x15] = -2;
  m[0x16] = pp::kNoteShift;
  m[0x17] = pp::kDetuneHigh;
  m[0x18] = pp::kDetuneLow;
  m[0x19] = pp::kVolume;
  m[0x1A] = pp::kVelDepth;
  m[0x1B] = pp::kVelOffset;
  m[0x1C] = pp::kPan;
  m[0x1D] = pp::kNoteLow;
  m[0x1E] = pp::kNoteHigh;
  m[0x1F] = pp::kAc1Number;
  m[0x20] = pp::kAc2Number;
  m[0x21] = pp::kChorus;
  m[0x22] = pp::kReverb;
  m[0x23] = pp::kRx + rx::kBankSelect;
  // This block is ordered differently from the image: vibrato delay comes last here, but straight
  // after vibrato depth in pp::.
  const int8_t block3[8] = {pp::kVibRate, pp::kVibDepth, pp::kCutoff, pp::kResonance,
                            pp::kAttack,  pp::kDecay,    pp::kRelease, pp::kVibDelay};
  for (int i = 0; i < 8; ++i) m[0x30 + i] = block3[i];
  for (int i = 0; i < 12; ++i) m[0x40 + i] = static_cast<int8_t>(pp::kScaleTuning + i);
  return m;
}
constexpr auto kCompatPartMap = CompatPartMap();

constexpr SpecTable CompatPartSpecs() {
  SpecTable t = Absent();
  for (int low = 0; low < 128; ++low) {
    const int i = kCompatPartMap[low];
    // Only -1 is dropped. Entries marked -2 get a spec as well and are told apart by their
    // address, as 01h and 15h are below.
    if (i == -1) continue;
    ParamSpec s{1, 0, 127, 0, kCompatPart};
    if (i == pp::kPoly) s = {1, 0, 1, kNotesDamped, kCompatPart};
    else if (i == pp::kSameKey) s = {1, 0, 2, 0, kCompatPart};
    else if (low == 0x15) s = {1, 0, 3, 0, kCompatPart};
    else if (low == 0x01) s = {1, 0, 127, kProgramSelected, kCompatPart};
    else if (i == pp::kRxChannel) s = {1, 0, 127, kChannelChanged, kCompatPart};
    else if (i >= pp::kRx && i < pp::kRx + 17) s = {1, 0, 1, i == pp::kRx + rx::kNotes ? kNotesDamped : kNoAction, kCompatPart};
    else if (i == pp::kNoteShift) s = {1, 40, 88, 0, kCompatPart};
    else if (i == pp::kDetuneHigh || i == pp::kDetuneLow) s = {1, 0, 15, 0, kCompatPart};
    else if (i == pp::kVolume) s = {1, 0, 127, kLevelReapplied, kCompatPart};
    else if (i == pp::kAc1Number || i == pp::kAc2Number) s = {1, 0, 95, 0, kCompatPart};
    else if (i == pp::kAttack) s = {1, 0, 127, kAttackReapplied, kCompatPart};
    else if (i == pp::kRelease) s = {1, 0, 127, kReleaseUpdated, kCompatPart};
    t[low] = s;
  }
  return t;
}

constexpr SpecTable CompatDepthSpecs() {
  SpecTable t = Absent();
  for (int source = 0; source < 6; ++source) {
    for (int i = 0; i < 7; ++i) {
      // Column 3 holds no parameter, so six depths spread over seven addresses; StoreParameter
      // closes the gap.
      if (i == 3) continue;
      const bool pitch = i == 0;
      // The pitch depth of source 1, the bend, starts at 64 where the other sources start at 40;
      // all of them end at 88.
      const uint8_t low = source == 1 && pitch ? 64 : pitch ? 40 : 0;
      t[source * 16 + i] = {1, low, static_cast<uint8_t>(pitch ? 88 : 127), 0, kCompatDepth};
    }
  }
  return t;
}

constexpr SpecTable CompatDrumSpecs() {
  SpecTable t = Absent();
  // Narrower than the native drum node, which takes keys 13 to 91.
  for (int key = 25; key <= 88; ++key) t[key] = {1, 0, 127, 0, kCompatDrum};
  return t;
}

// These tables have static storage because m_spec keeps a pointer into one of them between Feed
// calls.
constexpr SpecTable kSystem = SystemSpecs();
constexpr SpecTable kEffect = EffectSpecs();
constexpr SpecTable kPart = PartSpecs();
constexpr SpecTable kDrum = DrumSpecs();
constexpr SpecTable kModel27T = Model27Specs();
constexpr SpecTable kCompatSys = CompatSystemSpecs();
constexpr SpecTable kCompatRes = CompatReserveSpecs();
constexpr SpecTable kCompatPartT = CompatPartSpecs();
constexpr SpecTable kCompatDepthT = CompatDepthSpecs();
constexpr SpecTable kCompatDrumT = CompatDrumSpecs();

// Multi-part numbers: 0-8 address parts 1-9, 9 the drum part, 10-15 themselves.
int PartOfNumber(int n) { return n <= 8 ? n + 1 : n == 9 ? 0 : n <= 15 ? n : -1; }

// Source bases of the compatibility depth block, by high nibble of the low address.
constexpr int kDepthSources[6] = {pp::kModWheel, pp::kBend, pp::kChannelPressure,
                                  pp::kKeyPressure, pp::kAc1, pp::kAc2};

}  // namespace

// Any byte with the top bit set, not just F7h, closes an open message. F0h instead begins a new
// one directly, without running End for the old one. Data bytes outside a message are dropped.
void SysExParser::Feed(const uint8_t* data, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const uint8_t b = data[i];
    if (b == 0xF0) {
      Begin();
    } else if ((b & 0x80) != 0) {
      if (m_kind != Kind::kNone) End();
      m_kind = Kind::kNone;
    } else if (m_kind != Kind::kNone) {
      Step(b);
    }
  }
}

// Clears what decides how the next bytes are read. The kind stays kIgnore until Step has seen the
// first byte, so a message that ends straight after F0h does nothing. m_low and m_drumKey need no
// reset, as ResolveAddress sets them before use.
void SysExParser::Begin() {
  m_kind = Kind::kIgnore;
  m_headerCount = 0;
  m_bulk = false;
  m_aborted = false;
  m_messageType = 0;
  m_deviceByte = 0;
  m_bulkRemaining = 0;
  m_address.fill(0);
  m_node = kNoNode;
  m_spec = nullptr;
  m_part = -1;
  m_drumSetup = -1;
  m_paramFill = 0;
  m_skip = 0;
  m_done = false;
  m_deferred = 0;
  m_partChanged = false;
  m_drumChanged = false;
  m_held = false;
  m_count = 0;
  m_reserves.fill(0);
}

void SysExParser::Step(uint8_t b) {
  if (m_headerCount == 0) {
    ++m_headerCount;
    switch (b) {
      case 0x43: m_kind = Kind::kNative; break;
      case 0x41: m_kind = Kind::kCompat; break;
      case 0x7E: case 0x7F:
        m_kind = Kind::kUniversal;
        m_buffer[m_count++] = b;
        break;
      default: m_kind = Kind::kIgnore; break;
    }
    return;
  }
  switch (m_kind) {
    case Kind::kUniversal:
      // Bytes beyond the buffer are dropped, so an overlong message is interpreted from its first
      // part only.
      if (m_count < static_cast<int>(m_buffer.size())) m_buffer[m_count++] = b;
      return;
    case Kind::kNative:
    case Kind::kModel27:
    case Kind::kCompat:
      // A null m_spec means that the address is not complete yet, so the byte still belongs to the
      // header. After an abort the remaining bytes are swallowed.
      if (m_spec == nullptr && !m_aborted) return HeaderByte(b);
      if (m_aborted) return;
      if (m_kind == Kind::kCompat) {
        // The last byte of a data set is its checksum: each byte is taken when the next
        // one arrives.
        if (m_held) DataByte(m_heldByte);
        // For data A and B with checksum C, A is used when B arrives and B when C arrives; C is
        // still held when the message ends.
        m_heldByte = b;
        m_held = true;
        return;
      }
      return DataByte(b);
    default:
      return;
  }
}

void SysExParser::HeaderByte(uint8_t b) {
  const int device = m_engine.m_deviceNumber;
  // Step has consumed byte 0, the maker number, so index starts at 1 here.
  const int index = m_headerCount++;
  if (m_kind == Kind::kNative) {
    if (index == 1) {
      // Device number 16 accepts any sender. Only the low nibble is compared, as the high nibble
      // of this byte carries the message type.
      if (device != 16 && (b & 0x0F) != device) { m_aborted = true; return; }
      m_messageType = b >> 4;
      m_deviceByte = b & 0x0F;
      if (m_messageType >= 4) m_aborted = true;
      return;
    }
    if (index == 2) {
      if (b == 0x27) {
        m_kind = Kind::kModel27;
        if (m_messageType != 1) m_aborted = true;
      } else if (b != 0x4C) {
        m_aborted = true;
      }
      // Type 0 for model 4Ch is a bulk dump: two count bytes come before the address and a
      // checksum follows the data.
      m_bulk = m_messageType == 0 && b == 0x4C;
      return;
    }
    if (m_bulk && index <= 4) {
      // The count arrives as two 7-bit bytes, high one first: 1 and 10 give 1 * 128 + 10 = 138
      // data bytes.
      m_bulkRemaining = m_bulkRemaining * 128 + b;
      return;
    }
    // The address fills bytes 5 to 7 of a bulk dump, after the count, and bytes 3 to 5 otherwise.
    const int a = index - (m_bulk ? 5 : 3);
    m_address[a] = b;
    if (a == 2) {
      // Types 2 and 3 stop here before the address is resolved. m_spec stays null, so End has
      // nothing to apply.
      if (m_messageType == 2 || m_messageType == 3 || !ResolveAddress()) m_aborted = true;
    }
    return;
  }
  if (m_kind == Kind::kModel27) {
    const int a = index - 3;
    m_address[a] = b;
    if (a == 2 && !ResolveAddress()) m_aborted = true;
    return;
  }
  // Compatibility: device, model 42h, command 12h, three address bytes.
  if (index == 1) {
    // This format has the whole byte for the device number, so no nibble is masked off.
    if (device != 16 && b != device) m_aborted = true;
    m_deviceByte = 16;  // a data set keeps what the part mode change leaves
    return;
  }
  if (index == 2) {
    if (b != 0x42) m_aborted = true;
    return;
  }
  if (index == 3) {
    if (b != 0x12) m_aborted = true;
    return;
  }
  const int a = index - 4;
  m_address[a] = b;
  if (a == 2 && !ResolveAddress()) m_aborted = true;
}

// Picks the node and its table from the first two address bytes, then checks that the third one
// starts a parameter. The part, drum setup and drum key are noted on the way for StoreParameter. A
// false answer makes the caller abort the message with m_spec still null.
bool SysExParser::ResolveAddress() {
  const int hi = m_address[0], mid = m_address[1], low = m_address[2];
  const bool compatMode = m_engine.m_systemMode == 0;
  const SpecTable* table = nullptr;
  if (m_kind == Kind::kNative) {
    if (hi == 0x00 && mid == 0x00) {
      table = &kSystem;
      m_node = kSystemNode;
    } else if (hi == 0x02 && mid == 0x01) {
      table = &kEffect;
      m_node = kEffectNode;
    } else if (hi == 0x08 && mid < 64) {
      // Numbers from 16 to 63 pass the range test above but name no part, so the message is
      // refused here.
      m_part = PartOfNumber(mid);
      if (m_part < 0) return false;
      table = &kPart;
      m_node = kPartNode;
    } else if ((hi == 0x30 || hi == 0x31) && mid >= 13 && mid <= 91) {
      // The lowest bit picks the setup: 30h gives 0 and 31h gives 1.
      m_drumSetup = hi & 1;
      m_drumKey = mid;
      table = &kDrum;
      m_node = kDrumNode;
    }
  } else if (m_kind == Kind::kModel27) {
    if (hi == 0x30 && mid == 0x00) {
      table = &kModel27T;
      m_node = kModel27Node;
    }
  } else {
    // The two reset addresses are accepted in any system mode, because one of them has to work
    // before compatibility mode is on. The other compatibility addresses need m_systemMode 0.
    const bool reset = (hi == 0x40 || hi == 0x00) && mid == 0x00 && low == 0x7F;
    if (reset) {
      table = &kCompatSys;
      m_node = hi == 0x40 ? kCompatSystemNode : kCompatModeNode;
    } else if (!compatMode) {
      return false;
    } else if (hi == 0x40 && mid == 0x00) {
      table = &kCompatSys;
      m_node = kCompatSystemNode;
    } else if (hi == 0x40 && mid == 0x01) {
      table = &kCompatRes;
      m_node = kCompatReserveNode;
    } else if (hi == 0x40 && (mid >> 4) == 1) {
      // The low nibble is the part index itself, without the mapping of PartOfNumber: 12h names
      // part 2, and 10h names part 0, the drum part.
      m_part = mid & 0x0F;
      table = &kCompatPartT;
      m_node = kCompatPartNode;
    } else if (hi == 0x40 && (mid >> 4) == 2) {
      m_part = mid & 0x0F;
      table = &kCompatDepthT;
      m_node = kCompatDepthNode;
    } else if (hi == 0x41 && (mid >> 4) <= 1 && (mid & 0x0F) >= 1 && (mid & 0x0F) <= 8) {
      // The high nibble is the setup and the low nibble the item: 13h means setup 1, item 3, valid
      // for every key the table holds.
      m_drumSetup = mid >> 4;
      table = &kCompatDrumT;
      m_node = kCompatDrumNode;
    }
  }
  if (table == nullptr) return false;
  const ParamSpec& s = (*table)[low];
  // A system message starting at low address 01h is refused, for example, since that byte lies
  // within the four-byte tune.
  if (s.span == 255 || s.span == 0) return false;  // absent, or inside a parameter
  // Set last, once the address has passed all checks: Step and End both take a non-null m_spec as
  // proof of a usable address.
  m_spec = table->data();
  m_low = low;
  return true;
}

void SysExParser::DataByte(uint8_t b) {
  if (m_done) return;
  if (m_bulk) {
    if (m_bulkRemaining == 0) return;  // the checksum
    // Counted before the skip test, because bytes for skipped addresses are part of the dump's
    // length too.
    --m_bulkRemaining;
  }
  if (m_skip > 0) {
    --m_skip;
    return;
  }
  const ParamSpec& s = m_spec[m_low];
  if (s.span == 255) {
    m_done = true;
    return;
  }
  if (m_paramFill < static_cast<int>(m_paramBytes.size())) m_paramBytes[m_paramFill++] = b;
  // Waits until all bytes of the parameter are there. A message that ends in the middle of one
  // stores nothing for it.
  if (m_paramFill >= s.span || m_paramFill >= static_cast<int>(m_paramBytes.size())) {
    CompleteParameter();
  }
}

void SysExParser::CompleteParameter() {
  const ParamSpec& s = m_spec[m_low];
  int value = 0;
  if (s.store == kEffect14) {
    // A 14-bit value over two bytes, clamped as a whole.
    value = std::min(16383, m_paramBytes[0] * 128 + m_paramBytes[1]);
  } else {
    // Only the first byte is clamped: a note shift of 100 becomes 88. Stores that span several
    // bytes take the raw bytes and check them themselves.
    value = std::clamp<int>(m_paramBytes[0], s.minimum, s.maximum);
  }
  // Must come before m_low moves on, since StoreParameter uses it as the address of the parameter.
  StoreParameter(s, value, m_paramBytes.data());
  Defer(s.action);
  const int span = std::max<int>(1, s.span);
  m_paramFill = 0;
  m_low += span;
  // A parameter change of the native model sets one parameter; bulk dumps and data sets
  // run on over the node.
  if ((m_kind == Kind::kNative && !m_bulk) || m_kind == Kind::kModel27 || m_low >= 128) {
    m_done = true;
    return;
  }
  // Addresses between parameters that the node does not hold are skipped.
  while (m_low < 128 && m_spec[m_low].span == 255) {
    ++m_low;
    // Each skipped address also costs one data byte. After a part parameter at 28h, m_low moves
    // from 29h to 30h and the next seven bytes are thrown away, so that data and addresses stay
    // aligned.
    ++m_skip;
  }
  if (m_low >= 128) m_done = true;
}

void SysExParser::StoreParameter(const ParamSpec& s, int value, const uint8_t* bytes) {
  ToneGeneratorEngine& e = m_engine;
  const int low = m_low;
  switch (s.store) {
    case kSystemByte:
      if (low == 4) e.m_masterVolume = value;
      if (low == 5) e.m_masterAttenuator = value;
      if (low == 6) e.m_transpose = value;
      break;
    case kTune:
      // Four nibbles, high one first. The caps of 0, 7, 15 and 15 keep the value at 7FFh (2047) or
      // below.
      e.m_masterTune = {static_cast<uint8_t>(std::min<int>(bytes[0], 0)),
                        static_cast<uint8_t>(std::min<int>(bytes[1], 7)),
                        static_cast<uint8_t>(std::min<int>(bytes[2], 15)),
                        static_cast<uint8_t>(std::min<int>(bytes[3], 15))};
      break;
    case kSpecial:
      // Resets run at once rather than at the message's end, and a value outside the tested range
      // does nothing.
      if (low == 0x7D && value <= 1) e.ResetDrumSetup(value);
      if (low == 0x7E && value == 0) e.SystemOn(2);
      if (low == 0x7F && value == 0) e.AllParameterReset();
      break;
    case kEffectType: {
      const int o = fx::FromAddress(low);
      auto& image = e.m_effects.Image();
      int lsb = bytes[1];
      const int msb = bytes[0];
      if (o == fx::kReverbType) {
        // A reverb variation not listed falls back to the basic one of the same type: type 1 with
        // 6 is kept, while 3 with 6 becomes 3 with 0.
        const bool valid = lsb == 0 || (msb == 1 && (lsb == 1 || lsb == 6 || lsb == 7)) ||
                           (msb == 2 && (lsb == 1 || lsb == 2 || lsb == 5 || lsb == 6 || lsb == 7)) ||
                           (msb == 3 && lsb == 1) || (msb == 4 && lsb == 7);
        if (!valid) lsb = 0;
      } else if (o == fx::kChorusType) {
        const bool valid = (msb == 65 && lsb <= 8) || (msb == 66 && (lsb <= 2 || lsb == 8)) ||
                           (msb == 67 && (lsb <= 1 || lsb == 7 || lsb == 8));
        if (!valid) lsb = 0;
      } else if (lsb > 8) {
        lsb = 0;
      }
      image[o] = static_cast<uint8_t>(msb);
      image[o + 1] = static_cast<uint8_t>(lsb);
      e.m_effects.TypeChanged(o == fx::kReverbType ? 0 : o == fx::kChorusType ? 1 : 2);
      break;
    }
    case kEffect14: {
      const int o = fx::FromAddress(low);
      // Split back into two 7-bit halves: 300 is stored as 2 and 44.
      e.m_effects.Image()[o] = static_cast<uint8_t>(value >> 7);
      e.m_effects.Image()[o + 1] = static_cast<uint8_t>(value & 127);
      e.m_effects.ApplyItem(o);
      break;
    }
    case kEffectByte: {
      const int o = fx::FromAddress(low);
      // Part numbers are stored as record indexes: 0 becomes 1 and 9 becomes 0. Numbers above 15
      // become 127, and the second line must then leave that value alone.
      if (o == fx::kVariationPart && PartOfNumber(value) < 0) value = 127;
      if (o == fx::kVariationPart && value != 127) value = PartOfNumber(value);
      e.m_effects.Image()[o] = static_cast<uint8_t>(value);
      e.m_effects.ApplyItem(o);
      break;
    }
    case kPartByte: {
      PartRecord& p = e.m_parts[m_part];
      p.image[pp::FromAddress(low)] = static_cast<uint8_t>(value);
      m_partChanged = true;
      break;
    }
    case kPartBank: {
      PartRecord& p = e.m_parts[m_part];
      const int i = pp::FromAddress(low);
      // Bank and program go to the record's own fields, not to the image. Only the program byte
      // defers a selection, so a dump that sends both bank bytes and the program selects once,
      // with all three in place.
      if (i == pp::kBankMsb) p.bankMsb = value;
      if (i == pp::kBankLsb) p.bankLsb = value;
      if (i == pp::kProgram) p.program = value;
      m_partChanged = true;
      break;
    }
    case kPartReserve: {
      PartRecord& p = e.m_parts[m_part];
      const int old = p.image[pp::kReserve];
      // Written first so that the sum includes it, and taken back if the total passes 128. With
      // 120 reserved elsewhere, a request for 10 restores the old value.
      p.image[pp::kReserve] = static_cast<uint8_t>(value);
      int sum = 0;
      for (const PartRecord& q : e.m_parts) sum += q.image[pp::kReserve];
      if (sum > 128) p.image[pp::kReserve] = static_cast<uint8_t>(old);
      break;
    }
    case kPartMode: {
      PartRecord& p = e.m_parts[m_part];
      int mode = value;
      // In compatibility mode a request for mode 1 is turned into mode 2.
      if (e.m_systemMode == 0 && mode == 1) mode = 2;
      e.PartModeChanged(p, mode, m_deviceByte <= 15);
      m_partChanged = true;
      break;
    }
    case kPartSameKey: {
      PartRecord& p = e.m_parts[m_part];
      // The value 2 is kept for drum parts only; a normal part gets 1.
      p.image[pp::kSameKey] = static_cast<uint8_t>(value == 2 && !p.Drum() ? 1 : value);
      break;
    }
    case kDrumByte:
      // Setups hold keys from 13 up, so key 13 is row 0 and key 91 is row 78.
      e.m_drumSetups[m_drumSetup][m_drumKey - 13][low] = static_cast<uint8_t>(value);
      m_drumChanged = true;
      break;
    case kModel27: {
      // Two nibbles make a number from 0 to 255. Nibbles 8 and 0 give 128, then (640 - 640) * 2 =
      // 0 and 1024 after the offset, stored as 0, 4, 0, 0. Below 28 the result stays at -1000,
      // which is also what 28 gives, and above 228 it stays at 1000.
      const int a = 16 * std::min<int>(bytes[0], 15) + std::min<int>(bytes[1], 15);
      int tune = a < 28 ? -1000 : (std::min(a, 228) * 5 - 640) * 2;
      tune = std::clamp(tune, -1024, 1023) + 1024;
      e.m_masterTune = {static_cast<uint8_t>(tune >> 12), static_cast<uint8_t>((tune >> 8) & 15),
                        static_cast<uint8_t>((tune >> 4) & 15), static_cast<uint8_t>(tune & 15)};
      Defer(kTuneApplied);
      break;
    }
    case kCompatSystem:
      if (low == 0x7F) {
        const bool mode = m_node == kCompatModeNode;
        // The mode address takes 0 or 1, the system address only 0; other values are ignored.
        if ((mode && value <= 1) || (!mode && value == 0)) e.SystemOn(3);
      } else if (low == 0) {
        e.m_masterTune = {static_cast<uint8_t>(std::min<int>(bytes[0], 0)),
                          static_cast<uint8_t>(std::min<int>(bytes[1], 7)),
                          static_cast<uint8_t>(std::min<int>(bytes[2], 15)),
                          static_cast<uint8_t>(std::min<int>(bytes[3], 15))};
        Defer(kTuneApplied);
      } else if (low == 4) {
        e.m_masterVolume = value;
        Defer(kVolumeApplied);
      } else if (low == 5) {
        e.m_transpose = value;
      }
      break;
    case kCompatReserve:
      if (low >= 0x10 && low <= 0x1F) {
        // Only collected here. The total can be judged only when the message is complete, so the
        // parts are left alone until RunDeferred.
        m_reserves[low - 0x10] = static_cast<uint8_t>(value);
      } else {
        e.m_effects.CompatBlock()[low - 0x30] = static_cast<uint8_t>(value);
        e.m_effects.ApplyCompatEntry(low - 0x30);
      }
      break;
    case kCompatPart: {
      PartRecord& p = e.m_parts[m_part];
      m_partChanged = true;
      // Bank, program and mode are marked -2 in kCompatPartMap, so they must leave before the
      // lookup below, where -2 would index outside the image.
      if (low == 0x00) { p.bankMsb = value; break; }
      if (low == 0x01) { p.program = value; break; }
      if (low == 0x15) {
        // Values 1 and 2 select part modes 2 and 3; 3 gives mode 2 as well.
        static constexpr int kModes[4] = {0, 2, 3, 2};
        e.PartModeChanged(p, kModes[value], false);
        break;
      }
      const int i = kCompatPartMap[low];
      p.image[i] = static_cast<uint8_t>(i == pp::kSameKey && value == 2 ? 1 : value);
      break;
    }
    case kCompatDepth: {
      PartRecord& p = e.m_parts[m_part];
      const int i = low & 0x0F;
      // Columns above 3 move down by one to close the gap. Address 15h is source 1, column 5, so
      // it lands at kBend + 4 = 39, the filter depth of the LFO.
      p.image[kDepthSources[low >> 4] + (i > 3 ? i - 1 : i)] = static_cast<uint8_t>(value);
      m_partChanged = true;
      break;
    }
    case kCompatDrum: {
      // Translates item numbers 1 to 8 to bytes of the drum record: item 2 is byte 2 and item 7 is
      // byte 9. Items 7 and 8 are switches, so their value is limited to 1.
      static constexpr int kItems[9] = {0, 0, 2, 3, 4, 5, 6, 9, 10};
      const int item = m_address[1] & 0x0F;
      const uint8_t v = static_cast<uint8_t>(item >= 7 ? std::min(value, 1) : value);
      e.m_drumSetups[m_drumSetup][low - 13][kItems[item]] = v;
      m_drumChanged = true;
      break;
    }
    default: break;
  }
}

void SysExParser::RunDeferred() {
  ToneGeneratorEngine& e = m_engine;
  // Null for nodes that address no part; the actions that need one then do nothing.
  PartRecord* p = m_part >= 0 ? &e.m_parts[m_part] : nullptr;
  // Starts at 1 because bit 0 stands for kNoAction.
  for (int action = 1; action < 64; ++action) {
    if ((m_deferred & (uint64_t{1} << action)) == 0) continue;
    switch (action) {
      case kTuneApplied: e.MasterTuneChanged(); break;
      case kVolumeApplied: e.ApplyMasterVolume(); break;
      case kAttenuationApplied:
        e.m_masterAttenuation = tables::kMasterAttenuation[e.m_masterAttenuator & 127];
        e.PartLevelsChanged();
        break;
      case kLevelReapplied: if (p) e.ReapplyLevels(*p); break;
      case kProgramSelected: if (p) e.ProgramChange(*p); break;
      case kChannelChanged:
        if (p) {
          // Channel numbers above 15 are folded into the single value 127 before the channel lists
          // are rebuilt.
          if (p->image[pp::kRxChannel] > 15) p->image[pp::kRxChannel] = 127;
          e.DampPart(*p);
          e.BuildChannelPartLists();
        }
        break;
      case kNotesDamped: if (p) e.DampPart(*p); break;
      case kAttackReapplied: if (p) e.ReapplyAttacks(*p); break;
      case kReleaseUpdated: if (p) e.UpdateReleases(*p); break;
      case kReservesReplaced: {
        int sum = 0;
        for (uint8_t r : m_reserves) sum += r;
        // The reserves are replaced all together or not at all: a total above 128 leaves the old
        // ones in force.
        if (sum <= 128) {
          for (int i = 0; i < 16; ++i) e.m_parts[i].image[pp::kReserve] = m_reserves[i];
        }
        break;
      }
      default: break;
    }
  }
}

void SysExParser::End() {
  if (m_kind == Kind::kUniversal) {
    Universal();
    return;
  }
  // Covers messages for other makers and those refused in the header, so nothing deferred or
  // marked is acted on for them.
  if (m_kind == Kind::kIgnore || m_spec == nullptr) return;
  if (m_held && m_kind == Kind::kCompat) m_held = false;  // the checksum byte
  RunDeferred();
  ToneGeneratorEngine& e = m_engine;
  // However many parameters were written, the part is marked once, after the deferred actions have
  // run.
  if (m_partChanged && m_part >= 0) e.MarkPartChanged(e.m_parts[m_part]);
  // Setups 0 and 1 belong to part modes 2 and 3.
  if (m_drumChanged && m_drumSetup >= 0) e.MarkDrumModeChanged(m_drumSetup + 2);
}

// Channels here count from 0: 0 to 8 give records 1 to 9, and 9 gives record 0. Numbers from 16 up
// give nullptr, which the callers taking a channel from a message must test.
PartRecord* SysExParser::PartOfChannel(int channel) {
  static constexpr int kRecords[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 10, 11, 12, 13, 14, 15};
  return channel < 16 ? &m_engine.m_parts[kRecords[channel]] : nullptr;
}

void SysExParser::Universal() {
  const int device = m_engine.m_deviceNumber;
  if (m_count < 2) return;
  const int dev = m_buffer[1];
  // Device number 127 in the message addresses every device, and an engine set to 16 accepts any
  // number.
  if (dev != 127 && device != 16 && dev != device) return;
  if (m_buffer[0] == 0x7F) {
    UniversalRealTime();
  } else {
    UniversalNonRealTime();
  }
}

void SysExParser::UniversalRealTime() {
  ToneGeneratorEngine& e = m_engine;
  const uint8_t* b = m_buffer.data();
  const int n = m_count;
  if (n >= 6 && b[2] == 0x04 && b[3] == 0x01) {
    // The volume is a 14-bit value of which only the high byte, b[5], is used.
    e.m_masterVolume = b[5];
    e.ApplyMasterVolume();
  } else if (n >= 6 && b[2] == 0x04 && b[3] == 0x03) {
    // Low byte first, centred on 8192: 0 gives -100, 8192 gives 0 and 16383 gives 99 after
    // rounding towards zero.
    e.m_universalFine = ((b[5] * 128 + b[4]) - 8192) * 100 / 8192;
    e.m_universalTuning = e.m_universalCoarse * 100 + e.m_universalFine;
    // Only parts in mode 0 are marked as changed.
    for (PartRecord& p : e.m_parts) if (p.Mode() == 0) e.MarkPartChanged(p);
  } else if (n >= 6 && b[2] == 0x04 && b[3] == 0x04) {
    // Limited to 12 steps either way of 64, so 76 and 80 both give 12. Each tuning message keeps
    // the other's share and rebuilds the sum.
    e.m_universalCoarse = std::clamp(b[5] - 64, -12, 12);
    e.m_universalTuning = e.m_universalCoarse * 100 + e.m_universalFine;
    for (PartRecord& p : e.m_parts) if (p.Mode() == 0) e.MarkPartChanged(p);
  } else if (n >= 9 && b[2] == 0x04 && b[3] == 0x05) {
    const int slotAt = 7;
    if (b[slotAt - 1] != 0x01) return;
    const int slot = b[slotAt];
    for (int i = slotAt + 1; i + 1 < n; i += 2) {
      GlobalParameter(slot, b[i], b[i + 1]);
      if (b[4] != 1 || b[5] != 1 || b[6] != 1) break;
    }
  } else if (n >= 5 && b[2] == 0x09 && (b[3] == 0x01 || b[3] == 0x03)) {
    PartRecord* p = PartOfChannel(b[4]);
    if (p == nullptr) return;
    int first = 5;
    if (b[3] == 0x01) {
      const int defaults[6] = {64, 64, 64, 0, 0, 0};
      // All six depths return to their defaults first, so the message replaces the earlier
      // routing; destinations it does not name do not keep old depths.
      for (int i = 0; i < 6; ++i) p->image[pp::kChannelPressure + i] = static_cast<uint8_t>(defaults[i]);
    } else {
      if (n < 6) return;
      const int cc = b[5];
      first = 6;
      if (!((cc >= 1 && cc <= 31) || (cc >= 64 && cc <= 95))) return;
      const int defaults[6] = {64, 64, 64, 0, 0, 0};
      for (int i = 0; i < 6; ++i) p->image[pp::kAc2 + i] = static_cast<uint8_t>(defaults[i]);
      // The stored value came from another controller, so it is dropped when the number changes.
      if (p->image[pp::kAc2Number] != cc) p->ac2Value = 0;
      p->image[pp::kAc2Number] = static_cast<uint8_t>(cc);
    }
    const int base = b[3] == 0x01 ? pp::kChannelPressure : pp::kAc2;
    for (int i = first; i + 1 < n; i += 2) Destination(*p, base, b[i], b[i + 1]);
  } else if (n >= 8 && b[2] == 0x0A && b[3] == 0x01) {
    PartRecord* p = PartOfChannel(b[4]);
    const int key = b[5];
    // Only modes 2 and 3 own an editable drum setup, and the setups hold just keys 13 to 91.
    if (p == nullptr || p->Mode() < 2 || key < 13 || key > 91) return;
    auto& record = e.m_drumSetups[p->Mode() - 2][key - 13];
    for (int i = 6; i + 1 < n; i += 2) {
      const int nn = b[i], vv = b[i + 1];
      if (nn == 7) {
        const uint8_t* inst = e.m_table ? e.m_table->DrumInstrument(p->kit, key) : nullptr;
        // The level scales the instrument's own, with 64 as unity: a level of 100 stays 100 at 64
        // and is capped at 127 at the top. Without an instrument the level is 0.
        record[2] = static_cast<uint8_t>(inst ? std::min(127, inst[2] * vv / 64) : 0);
      } else if (nn == 10) {
        record[4] = static_cast<uint8_t>(vv == 0 ? 1 : vv);
      } else if (nn == 91) {
        record[5] = static_cast<uint8_t>(vv);
      } else if (nn == 93) {
        record[6] = static_cast<uint8_t>(vv);
      }
      e.MarkDrumModeChanged(p->Mode());
    }
  }
}

void SysExParser::Destination(PartRecord& p, int base, int pp, int rr) {
  static constexpr auto kFilterCurve = [] {
    std::array<uint8_t, 128> c{};
    // Scales 0 to 127 down to 0 to 53; 64 gives 26.
    for (int i = 0; i < 128; ++i) c[i] = static_cast<uint8_t>(i * 53 / 127);
    return c;
  }();
  static constexpr auto kAmpCurve = [] {
    std::array<uint8_t, 128> c{};
    // Zero stays zero, 1 to 3 give 8, and from there the curve climbs evenly to 127 at 127.
    for (int i = 0; i < 128; ++i) c[i] = static_cast<uint8_t>(i == 0 ? 0 : i < 4 ? 8 : 8 + (i - 3) * 119 / 124);
    return c;
  }();
  switch (pp) {
    case 0: p.image[base] = static_cast<uint8_t>(std::clamp(rr, 40, 88)); break;
    case 1: p.image[base + 1] = static_cast<uint8_t>(rr); break;
    case 2: p.image[base + 2] = static_cast<uint8_t>(rr); break;
    case 3: p.image[base + 3] = static_cast<uint8_t>(rr); break;
    case 4: p.image[base + 4] = kFilterCurve[rr & 127]; break;
    case 5: p.image[base + 5] = kAmpCurve[rr & 127]; break;
    // An unknown destination leaves without marking the part as changed.
    default: return;
  }
  m_engine.MarkPartChanged(p);
}

void SysExParser::GlobalParameter(int slot, int pp, int vv) {
  ToneGeneratorEngine& e = m_engine;
  auto& image = e.m_effects.Image();
  if (slot == 1) {
    if (pp == 0) {
      static constexpr uint8_t kTypes[9][2] = {{2, 5}, {2, 6}, {2, 7}, {1, 6}, {1, 7},
                                               {1, 7}, {1, 7}, {1, 7}, {4, 7}};
      // Reverb types above 8 use entry 4, that is type 1 with variation 7.
      const int t = vv <= 8 ? vv : 4;
      image[0] = kTypes[t][0];
      image[1] = kTypes[t][1];
      e.m_effects.ApplyItem(1);
    } else if (pp == 1) {
      // Maps 0 to 127 onto 3 to 58.
      image[fx::kReverbParams] = static_cast<uint8_t>(3 + vv * 55 / 127);
      e.m_effects.ApplyItem(2);
    }
  } else if (slot == 2) {
    switch (pp) {
      case 0: {
        static constexpr uint8_t kTypes[6][2] = {{65, 3}, {65, 4}, {65, 5}, {65, 6}, {65, 7}, {67, 7}};
        const int t = vv <= 5 ? vv : 2;
        image[20] = kTypes[t][0];
        image[21] = kTypes[t][1];
        // Choosing a chorus type also sets its send to the reverb back to 0; a send in a later
        // pair can raise it again.
        image[fx::kChorusToReverb] = 0;
        e.m_effects.ApplyItem(21);
        break;
      }
      case 1: image[22] = static_cast<uint8_t>(vv * 108 / 127); e.m_effects.ApplyItem(22); break;
      case 2: image[23] = static_cast<uint8_t>(vv); e.m_effects.ApplyItem(23); break;
      // Uses only the upper half of the range: 0 gives 64 and 127 gives 127.
      case 3: image[24] = static_cast<uint8_t>(64 + vv / 2); e.m_effects.ApplyItem(24); break;
      case 4: image[fx::kChorusToReverb] = static_cast<uint8_t>(vv); e.m_effects.ApplyItem(34); break;
      default: break;
    }
  }
}

void SysExParser::UniversalNonRealTime() {
  ToneGeneratorEngine& e = m_engine;
  const uint8_t* b = m_buffer.data();
  const int n = m_count;
  if (n >= 4 && b[2] == 0x09) {
    // The arguments do not follow the message's numbering: 01h, 03h and 02h give 0, 1 and 2.
    if (b[3] == 0x01) e.SystemOn(0);
    if (b[3] == 0x03) e.SystemOn(1);
    if (b[3] == 0x02) e.SystemOn(2);
  } else if (n >= 19 && b[2] == 0x08 && b[3] == 0x08) {
    // Sixteen channel bits over three bytes: two in b[4], seven each in b[5] and b[6]. A b[5] of 4
    // alone sets bit 9, and PartOfChannel turns that into record 0. The length of 19 covers seven
    // leading bytes and twelve tuning bytes.
    const uint32_t mask = (uint32_t{b[4]} & 3u) << 14 | uint32_t{b[5]} << 7 | b[6];
    for (int ch = 0; ch < 16; ++ch) {
      if ((mask & (1u << ch)) == 0) continue;
      PartRecord* p = PartOfChannel(ch);
      for (int i = 0; i < 12; ++i) p->image[pp::kScaleTuning + i] = b[7 + i];
      e.MarkPartChanged(*p);
    }
  }
}

}  // namespace synth
