#pragma once
// The voice table file's layout: header, the 17 sections and the records inside them. The
// writer (converter, test fixtures) and the loader share these numbers.

#include <cstddef>
#include <cstdint>

namespace voicedata {

/// Header: 16 bytes not interpreted, 16 bytes wave file name, 17 section sizes.
inline constexpr size_t kWaveNameOffset = 16;
inline constexpr size_t kWaveNameSize = 16;
inline constexpr size_t kSizesOffset = 32;
inline constexpr int kSectionCount = 17;
inline constexpr size_t kHeaderSize = 100;

/// Section numbers.
enum Section : int {
  kCompatKitMap = 0,     ///< kit per program, drum parts in the compatibility mode
  kNativeKitMap = 1,     ///< kit per program, drum parts in the native mode
  kSfxKitMap = 2,        ///< kit per program for bank MSB 126
  kKit120Map = 3,        ///< kit per program for bank MSB 120
  kKitNoteMaps = 4,      ///< per kit 128 16-bit offsets into section 5 (FFFFh none)
  kDrumInstruments = 5,  ///< drum instrument records
  kDrumElementVoices = 6,  ///< 16-bit offsets into section 13 for drums through an element
  kCompatRowByMsb = 7,   ///< compatibility voice map row per bank MSB (255: native row 0)
  kBankClassByMsb = 8,   ///< native bank class per bank MSB (class 1: LSB picks the row)
  kRowByLsb = 9,         ///< native voice map row per bank LSB
  kRowByLsb121 = 10,     ///< native voice map row per bank LSB for MSB 121
  kCompatVoiceMap = 11,  ///< rows of 128 signed 16-bit entries
  kNativeVoiceMap = 12,  ///< rows of 128 signed 16-bit entries
  kVoices = 13,          ///< voice records at 2 e for map entries e >= 0
  kMoreVoices = 14,      ///< voice records at 2 (e + 32768) for entries e < 0
  kKeySplitIndex = 15,   ///< 16-bit offsets into section 16, by element key-split index
  kKeySplits = 16,       ///< key-split records of 16 bytes
};

/// Sections that are one byte per program or bank number.
inline constexpr size_t kRowBytes = 128;
/// One row of a voice map or a kit note map: 128 16-bit entries.
inline constexpr size_t kMapRowBytes = 256;

/// Voice record: byte 1 bit 0 / bit 1 say whether element 0 / 1 exist; the element records
/// follow the 4-byte head in element order.
inline constexpr size_t kVoiceHeadSize = 4;
inline constexpr size_t kElementSize = 80;
inline constexpr uint8_t kHasElement0 = 1;
inline constexpr uint8_t kHasElement1 = 2;

/// Element record bytes used by the engine (the rest are the envelope and modulation bytes).
namespace elem {
inline constexpr int kSplitLow = 0;  ///< key-split index, low byte
inline constexpr int kKeyLow = 1, kKeyHigh = 2, kVelLow = 3, kVelHigh = 4;
inline constexpr int kLfoWave = 5;  ///< bits 0-2 wave, bit 7 filter velocity curve
inline constexpr int kKeySync = 6, kLfoSpeed = 7, kLfoDelay = 8, kLfoFade = 9;
inline constexpr int kLfoPitch = 10, kLfoFilter = 11, kLfoAmp = 12;
inline constexpr int kNoteShift = 13, kFinePitch = 14, kKeyToPitch = 15, kCentreKey = 16;
inline constexpr int kPitchEnv = 17;  ///< 17 range ... 30 release level
inline constexpr int kResonance = 31, kVelOffset = 32, kCutoff = 33;
inline constexpr int kCutoffScaling = 34;  ///< four break keys, four offsets
inline constexpr int kFilterEnv = 42;      ///< 42 ... 54
inline constexpr int kLevel = 55;
inline constexpr int kLevelScaling = 56;  ///< four break keys, four offsets
inline constexpr int kVelCurve = 64, kPanMode = 65, kAmpKeyScaling = 66, kAmpCentre = 67;
inline constexpr int kKeyOnDelay = 68;
inline constexpr int kAttack = 69, kDecay1 = 70, kDecay2 = 71, kRelease = 72;
inline constexpr int kDecay1Level = 73, kDecay2Level = 74;
inline constexpr int kStartOffset = 75;  ///< two 7-bit halves, high first
inline constexpr int kResonanceSense = 77;
inline constexpr int kSplitHigh = 79;  ///< key-split index, high byte
}  // namespace elem

/// Key-split record (16 bytes): bytes 0-12 the wave record, byte 13 the zone's own chorus send
/// (0-127, added to the part's chorus send of a normal voice), byte 14 not used, byte 15 the
/// zone's highest key in bits 0-6 and the list's last record in bit 7.
inline constexpr size_t kKeySplitSize = 16;
inline constexpr int kSplitChorusSend = 13;
inline constexpr int kSplitHighKey = 15;
inline constexpr uint8_t kSplitLast = 0x80;

/// Wave record (big-endian numbers): 0 level offset, 1 root key, 2 fine tune (signed cents),
/// 3-5 loop start (samples before the loop), 6-8 loop length, 9-11 wave address (byte offset
/// of the loop start point), 12 sample format (0 16-bit, 128 8-bit; bits 0-5 loop fraction).
namespace wave {
inline constexpr int kLevelOffset = 0, kRootKey = 1, kFineTune = 2, kLoopStart = 3;
inline constexpr int kLoopLength = 6, kAddress = 9, kFormat = 12;
}  // namespace wave
inline constexpr uint8_t kFormat8Bit = 128;

/// Drum instrument record (40 bytes): 0-15 the instrument's drum note parameters, then
/// 16-17 element index (little-endian signed; -1 plays its own wave, else an index into
/// section 6), 18 root key, 19-20 loop start, 21 fine tune (64 centre), 22-23 loop length,
/// 24-26 wave address, 27 format (big-endian numbers), 28 level, 29 cutoff, 30 resonance,
/// 31 attack, 32 decay 1, 33 decay 2, 34 the instrument's note, 35 wave level offset,
/// 36 note-off countdown (drum countdown units) for notes that ignore note-off.
inline constexpr size_t kDrumRecordSize = 40;
namespace drum {
inline constexpr int kElementIndex = 16, kRootKey = 18, kLoopStart = 19, kFineTune = 21;
inline constexpr int kLoopLength = 22, kAddress = 24, kFormat = 27, kLevel = 28;
inline constexpr int kCutoff = 29, kResonance = 30, kAttack = 31, kDecay1 = 32, kDecay2 = 33;
inline constexpr int kNote = 34, kLevelOffset = 35, kCountdown = 36;
}  // namespace drum
inline constexpr uint16_t kNoInstrument = 0xFFFF;

/// Limits the chip and the records set: 16 bits of loop start and length, 24-bit addresses.
inline constexpr uint32_t kMaxLoopPart = 65535;
inline constexpr uint32_t kMaxWaveBytes = 1u << 24;

}  // namespace voicedata
