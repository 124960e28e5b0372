#pragma once
// Builds a voice table and its wave data in memory and writes both files. The voice data
// converter and the test fixtures use it alike, so every table the engine meets was laid out
// by this one piece of code.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "synth/chip/WaveMemory.h"
#include "synth/voicedata/VoiceTableLayout.h"

namespace voicedata {

using ElementRecord = std::array<uint8_t, kElementSize>;
using DrumRecord = std::array<uint8_t, kDrumRecordSize>;

/// Where a wave sits in the wave memory and how it plays.
struct WaveRef {
  uint32_t address = 0;     ///< byte offset of the loop start point
  uint32_t loopStart = 0;   ///< samples before the loop start point
  uint32_t loopLength = 0;  ///< 0: one-shot
};

/// One key zone of an element: the wave and its tuning up to `highKey`.
struct KeyZone {
  uint8_t highKey = 127;
  WaveRef wave;
  uint8_t rootKey = 60;
  int8_t fineTune = 0;  ///< cents
  uint8_t levelOffset = 0;
  uint8_t chorusSend = 0;  ///< the zone's own chorus send (0-127), added to the part's
};

/// An element record with every byte at its neutral value: full key and velocity range,
/// triangle LFO without depth, flat pitch and filter envelopes, open filter, full level,
/// instant attack, no decay, a medium release.
ElementRecord DefaultElement();
/// A drum instrument record with its own wave, neutral parameters and the given tuning.
DrumRecord DefaultDrum(const WaveRef& wave, uint8_t rootKey, uint8_t note);

class VoiceTableWriter {
 public:
  VoiceTableWriter();

  /// Appends a wave (samples from the first one; `loopStart` the index of the loop's first
  /// sample, `loopLength` 0 for one-shot) with its guard sample; answers where it sits. A loop
  /// start and length above 65,535 or a memory beyond 16 MiB are refused (loopStart >
  /// samples.size() too): the answer then has address 0 and `ok` false.
  WaveRef AddWave(std::span<const int16_t> samples, uint32_t loopStart, uint32_t loopLength,
                  bool& ok);
  /// Adds a key-split list (zones in rising key order); answers its key-split index.
  int AddKeySplits(std::span<const KeyZone> zones);
  /// Adds a voice of one or two elements (each element's key-split index already set);
  /// answers its voice map entry.
  int16_t AddVoice(std::span<const ElementRecord> elements);
  /// Adds a drum instrument record; answers its byte offset in the drum section.
  uint16_t AddDrum(const DrumRecord& record);
  /// Adds a kit (per key an offset from AddDrum or kNoInstrument); answers its number.
  int AddKit(const std::array<uint16_t, 128>& notes);
  /// Adds a native or compatibility voice map row; answers its row number.
  int AddNativeRow(const std::array<int16_t, 128>& entries);
  int AddCompatRow(const std::array<int16_t, 128>& entries);
  /// Sets one of the 128-byte map sections (kit maps and row maps); unset ones are absent.
  void SetByteMap(int section, const std::array<uint8_t, 128>& bytes);

  /// Sets an element's key-split index.
  static void SetSplitIndex(ElementRecord& element, int index);

  /// The table file's bytes with `waveFileName` (a plain name of at most 15 characters).
  std::vector<uint8_t> TableBytes(const std::string& waveFileName) const;
  /// The wave file's bytes: the wave memory as the chip reads it.
  std::span<const uint8_t> WaveBytes() const { return {m_memory.Data(), m_memory.Size()}; }
  size_t WaveSize() const { return m_memory.Size(); }
  size_t KeySplitCount() const { return m_sections[kKeySplits].size() / kKeySplitSize; }

 private:
  std::array<std::vector<uint8_t>, kSectionCount> m_sections;
  synth::WaveMemory m_memory;
};

/// Writes `bytes` to `path` through a temporary file in the same folder renamed over it;
/// on failure the old file (if any) is left as it was. Answers whether it succeeded.
bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace voicedata
