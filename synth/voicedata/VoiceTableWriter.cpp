/*
 * Lays out a voice table as byte sections beside a growing wave memory. The Add methods append and
 * answer the offset or number under which the new data is found, and that answer goes into the
 * records of the next layer. Building therefore runs from the bottom up: waves, key splits,
 * elements, voices and voice map rows, or waves, drum records and kits. Since the Add methods move
 * nothing already stored, earlier answers stay valid. TableBytes finally joins the sections behind
 * a header, while the wave memory is handed out separately.
 */
#include "synth/voicedata/VoiceTableWriter.h"

#include "platform/storage/AtomicFile.h"

#include <algorithm>
#include <cstring>

namespace voicedata {

namespace {

// Fills p from its last byte backwards, so the most significant byte comes first: 0x012345 in 3
// bytes gives 01 23 45. Higher bits that do not fit are dropped, so the caller must keep the value
// within the field.
void PutBe(uint8_t* p, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) {
    p[i] = static_cast<uint8_t>(value & 0xFF);
    value >>= 8;
  }
}

void PutLe16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

}  // namespace

ElementRecord DefaultElement() {
  // Fields not set below stay 0. That includes the key-split index, so SetSplitIndex has to follow
  // before the element goes to AddVoice.
  ElementRecord e{};
  e[elem::kKeyLow] = 0;
  e[elem::kKeyHigh] = 127;
  // Starts at 1 because a MIDI note-on with velocity 0 means note-off.
  e[elem::kVelLow] = 1;
  e[elem::kVelHigh] = 127;
  e[elem::kLfoWave] = 1;  // triangle
  e[elem::kLfoSpeed] = 40;
  e[elem::kNoteShift] = 64;
  e[elem::kFinePitch] = 64;
  e[elem::kKeyToPitch] = 0;
  e[elem::kCentreKey] = 60;
  // Pitch envelope: full range, no velocity or key scaling, instant rates, all levels 64.
  e[elem::kPitchEnv + 0] = 2;
  for (int i = 1; i <= 4; ++i) e[elem::kPitchEnv + i] = 64;
  // Must come after the loop above, which also writes 64 to this byte.
  e[elem::kPitchEnv + 4] = 60;  // centre key of the rate key scaling
  for (int i = 5; i <= 8; ++i) e[elem::kPitchEnv + i] = 63;
  for (int i = 9; i <= 13; ++i) e[elem::kPitchEnv + i] = 64;
  e[elem::kResonance] = 0;
  e[elem::kVelOffset] = 0;
  e[elem::kCutoff] = 127;
  const uint8_t breaks[4] = {0, 42, 84, 127};
  for (int i = 0; i < 4; ++i) {
    e[elem::kCutoffScaling + i] = breaks[i];
    // Each scaling block is four break keys followed by their four offsets. An offset of 64 stands
    // for no change, so the curve is flat and the break keys matter only once an offset is edited.
    e[elem::kCutoffScaling + 4 + i] = 64;
    e[elem::kLevelScaling + i] = breaks[i];
    e[elem::kLevelScaling + 4 + i] = 64;
  }
  // Filter envelope: same neutral shape.
  e[elem::kFilterEnv + 0] = 64;
  e[elem::kFilterEnv + 1] = 64;
  e[elem::kFilterEnv + 2] = 64;
  e[elem::kFilterEnv + 3] = 60;
  for (int i = 4; i <= 7; ++i) e[elem::kFilterEnv + i] = 63;
  for (int i = 8; i <= 12; ++i) e[elem::kFilterEnv + i] = 64;
  e[elem::kLevel] = 99;
  e[elem::kVelCurve] = 0;
  e[elem::kPanMode] = 7;  // centre
  // 64 is the neutral point of the rate key scaling, so the centre key below has no effect until
  // this byte changes.
  e[elem::kAmpKeyScaling] = 64;
  e[elem::kAmpCentre] = 60;
  e[elem::kAttack] = 63;
  e[elem::kDecay1] = 0;
  e[elem::kDecay2] = 0;
  e[elem::kRelease] = 40;
  // Both decay levels sit at the top, so the note holds its level although the decay rates are 0.
  e[elem::kDecay1Level] = 127;
  e[elem::kDecay2Level] = 127;
  e[elem::kResonanceSense] = 64;
  return e;
}

DrumRecord DefaultDrum(const WaveRef& wave, uint8_t rootKey, uint8_t note) {
  DrumRecord d{};
  // Drum note parameters: coarse, fine, level, alternate group, pan, reverb, chorus,
  // variation, key assign, receive note off, receive note on, cutoff, resonance, attack,
  // decay 1, decay 2.
  const uint8_t params[16] = {64, 64, 127, 0, 64, 64, 0, 127, 0, 0, 1, 64, 64, 64, 64, 64};
  std::memcpy(d.data(), params, sizeof(params));
  // Both index bytes at 0xFF mark a drum that plays the wave described in this record instead of
  // referring to an element.
  d[drum::kElementIndex] = 0xFF;
  d[drum::kElementIndex + 1] = 0xFF;
  d[drum::kRootKey] = rootKey;
  // Two bytes are enough for the loop fields and three for the address because AddWave refuses
  // larger waves and a larger memory.
  PutBe(&d[drum::kLoopStart], wave.loopStart, 2);
  d[drum::kFineTune] = 64;
  PutBe(&d[drum::kLoopLength], wave.loopLength, 2);
  PutBe(&d[drum::kAddress], wave.address, 3);
  d[drum::kFormat] = 0;
  d[drum::kLevel] = 127;
  d[drum::kCutoff] = 127;
  d[drum::kResonance] = 0;
  d[drum::kAttack] = 94;  // the strongest attack that does not start in release
  d[drum::kDecay1] = 40;
  d[drum::kDecay2] = 40;
  d[drum::kNote] = note;
  d[drum::kLevelOffset] = 0;
  d[drum::kCountdown] = 0;
  return d;
}

VoiceTableWriter::VoiceTableWriter() = default;

WaveRef VoiceTableWriter::AddWave(std::span<const int16_t> samples, uint32_t loopStart,
                                  uint32_t loopLength, bool& ok) {
  ok = false;
  const bool oneShot = loopLength == 0;
  // A one-shot wave counts wholly as lead, whatever loopStart says, so its end takes the place of
  // the loop start point.
  const uint32_t before = oneShot ? static_cast<uint32_t>(samples.size()) : loopStart;
  // The sum is formed in 64 bits so that it cannot wrap around. For a looped wave the check also
  // proves loopStart a valid index for the guard sample below.
  if (before > kMaxLoopPart || loopLength > kMaxLoopPart ||
      static_cast<uint64_t>(loopStart) + loopLength > samples.size()) {
    return {};
  }
  // Counts two bytes a sample plus the guard sample. Both refusals come before the first append,
  // so a refused wave leaves the memory unchanged.
  const uint64_t bytes = m_memory.Size() + 2ull * (before + loopLength + 1);
  if (bytes > kMaxWaveBytes) return {};
  // Samples after the loop's end are not stored.
  const uint32_t first = m_memory.Append16(samples.first(before + loopLength));
  // The guard follows the last sample, where a fetch that interpolates towards the next sample
  // reads it. A loop repeats its first sample there, so its end leads into its start; a one-shot
  // wave ends in silence.
  const int16_t guard = oneShot ? int16_t{0} : samples[loopStart];
  m_memory.Append16(std::span<const int16_t>(&guard, 1));
  ok = true;
  // The address points at the loop start, not at the wave's first sample: with 64 samples of lead
  // it is first + 128. For a one-shot wave it is the guard's address.
  return WaveRef{first + 2 * before, before, loopLength};
}

int VoiceTableWriter::AddKeySplits(std::span<const KeyZone> zones) {
  auto& index = m_sections[kKeySplitIndex];
  auto& splits = m_sections[kKeySplits];
  // The list's number is its position in the index section, whose 16-bit entries hold the byte
  // offset of the list's first record. The offset has to be taken before the records are appended.
  const int number = static_cast<int>(index.size() / 2);
  PutLe16(index, static_cast<uint16_t>(splits.size()));
  for (size_t i = 0; i < zones.size(); ++i) {
    uint8_t r[kKeySplitSize]{};
    const KeyZone& z = zones[i];
    r[wave::kLevelOffset] = z.levelOffset;
    r[wave::kRootKey] = z.rootKey;
    r[wave::kFineTune] = static_cast<uint8_t>(z.fineTune);
    PutBe(r + wave::kLoopStart, z.wave.loopStart, 3);
    PutBe(r + wave::kLoopLength, z.wave.loopLength, 3);
    PutBe(r + wave::kAddress, z.wave.address, 3);
    r[wave::kFormat] = 0;
    r[kSplitChorusSend] = std::min<uint8_t>(z.chorusSend, 127);
    // The key keeps seven bits and the last record also carries the end mark, as the list stores
    // no count. Zones up to 48 and 127 give 48 without the mark, then 127 with it.
    r[kSplitHighKey] = static_cast<uint8_t>((z.highKey & 0x7F) |
                                            (i + 1 == zones.size() ? kSplitLast : 0));
    splits.insert(splits.end(), r, r + kKeySplitSize);
  }
  return number;
}

void VoiceTableWriter::SetSplitIndex(ElementRecord& element, int index) {
  element[elem::kSplitLow] = static_cast<uint8_t>(index & 0xFF);
  element[elem::kSplitHigh] = static_cast<uint8_t>(index >> 8);
}

int16_t VoiceTableWriter::AddVoice(std::span<const ElementRecord> elements) {
  auto& voices = m_sections[kVoices];
  // Voice map entries count 16-bit words, not bytes, from the start of the voice section.
  const auto entry = static_cast<int16_t>(voices.size() / 2);
  uint8_t head[kVoiceHeadSize]{};
  head[1] = elements.size() > 1 ? (kHasElement0 | kHasElement1) : kHasElement0;
  voices.insert(voices.end(), head, head + kVoiceHeadSize);
  for (size_t i = 0; i < elements.size() && i < 2; ++i) {
    voices.insert(voices.end(), elements[i].begin(), elements[i].end());
  }
  return entry;
}

uint16_t VoiceTableWriter::AddDrum(const DrumRecord& record) {
  auto& drums = m_sections[kDrumInstruments];
  const auto offset = static_cast<uint16_t>(drums.size());
  drums.insert(drums.end(), record.begin(), record.end());
  return offset;
}

int VoiceTableWriter::AddKit(const std::array<uint16_t, 128>& notes) {
  auto& kits = m_sections[kKitNoteMaps];
  // Rows are numbered from 0 by their place in the section, so the number is taken before the
  // append.
  const int number = static_cast<int>(kits.size() / kMapRowBytes);
  for (uint16_t n : notes) PutLe16(kits, n);
  return number;
}

int VoiceTableWriter::AddNativeRow(const std::array<int16_t, 128>& entries) {
  auto& rows = m_sections[kNativeVoiceMap];
  const int number = static_cast<int>(rows.size() / kMapRowBytes);
  // The cast keeps the bit pattern, so negative entries survive as two's complement.
  for (int16_t e : entries) PutLe16(rows, static_cast<uint16_t>(e));
  return number;
}

int VoiceTableWriter::AddCompatRow(const std::array<int16_t, 128>& entries) {
  auto& rows = m_sections[kCompatVoiceMap];
  const int number = static_cast<int>(rows.size() / kMapRowBytes);
  for (int16_t e : entries) PutLe16(rows, static_cast<uint16_t>(e));
  return number;
}

void VoiceTableWriter::SetByteMap(int section, const std::array<uint8_t, 128>& bytes) {
  // Replaces the whole section, so a second call for the same map overrides the first.
  m_sections[section].assign(bytes.begin(), bytes.end());
}

std::vector<uint8_t> VoiceTableWriter::TableBytes(const std::string& waveFileName) const {
  std::vector<uint8_t> out(kHeaderSize, 0);
  std::memcpy(out.data(), "voice table v1", 14);
  // Copies at most one byte less than the name field holds; the zero-filled header then always
  // leaves a terminating zero.
  std::memcpy(out.data() + kWaveNameOffset, waveFileName.data(),
              std::min(waveFileName.size(), kWaveNameSize - 1));
  for (int i = 0; i < kSectionCount; ++i) {
    const auto size = static_cast<uint32_t>(m_sections[i].size());
    // Sizes are stored low byte first, 0x0102 as 02 01 00 00. Sections follow in index order
    // without padding, so a reader finds each one by adding up the sizes before it; an unset
    // section has size 0.
    for (int b = 0; b < 4; ++b) out[kSizesOffset + 4 * i + b] = static_cast<uint8_t>(size >> (8 * b));
    out.insert(out.end(), m_sections[i].begin(), m_sections[i].end());
  }
  return out;
}

bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes) {
  return SUCCEEDED(storage::ReplaceFileContent(path, bytes));
}

}  // namespace voicedata
