#pragma once
// WAVE to MP3 on libmp3lame, with the encoding options of a manifest's MP3Format element.

#include "content/store/audio/CRiffWaveFile.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct lame_global_struct;

namespace schema {
class CMP3FormatType;
}

namespace store {

/// Status codes of the converter.
inline constexpr std::uint32_t kMp3SourceFailed = 0xFF100001;   ///< WAVE not opened / no encoder
inline constexpr std::uint32_t kMp3SettingsRejected = 0xFF100002;
inline constexpr std::uint32_t kMp3BitRateRejected = 0xFF100003;
inline constexpr std::uint32_t kMp3EncodeFailed = 0xFF100004;
inline constexpr std::uint32_t kMp3NotOpen = 0xFF100005;

/// The encoder settings that MP3Format options choose.
struct Mp3Settings {
  int paddingMode = 1;         ///< 0 ISO (strict ISO frames), 1 never, 2 always
  bool intensityAllowed = true;  ///< joint stereo allowed (else plain stereo)
  bool downmixAllowed = false;   ///< a stereo source is encoded as mono
  bool crcIncluded = false;
  bool privateBit = false;
  bool scmsEnabled = false;      ///< carried as the copyright bit
  bool original = false;
  int quality = 2;               ///< 2 high, 1 medium, 0 low
  int variableRate = 0;          ///< 0: constant rate; 1..10: variable-rate quality, 10 best
  int bitRateEntry = 34;         ///< 1-based entry of the constant-rate table (clamped)
};

/// The constant bit rates (kbit/s) the encoder offers for `sampleRate`, ascending.
std::vector<int> ConstantBitRates(std::uint32_t sampleRate);

/// The settings that `format` chooses (every option read as its table says, the bit rate from
/// ConstantBitRate or VariableBitRate, or entry 34). Throws what the schema binding throws.
Mp3Settings SettingsFromMp3Format(const schema::CMP3FormatType& format);

/// One conversion of a 16-bit PCM WAVE file into an MP3 file. [one thread at a time]
class CMp3Converter {
 public:
  CMp3Converter() = default;
  ~CMp3Converter() { Close(); }
  CMp3Converter(const CMp3Converter&) = delete;
  CMp3Converter& operator=(const CMp3Converter&) = delete;

  /// Takes the quality from the Quality option; call before Open.
  void SetQuality(const schema::CMP3FormatType& format);
  /// Opens a 16-bit PCM WAVE file of one or two channels and makes an encoder for it: 0 or
  /// kMp3SourceFailed.
  std::uint32_t Open(const std::string& wavePath);
  /// Reads the options and the bit rate of `format` into the settings: 0, kMp3NotOpen, or
  /// kMp3SettingsRejected (the converter is then closed).
  std::uint32_t ApplyMp3Format(const schema::CMP3FormatType& format);
  Mp3Settings GetSettings() const { return m_settings; }
  /// Replaces the settings: 0, kMp3NotOpen, or kMp3SettingsRejected (closed).
  std::uint32_t SetSettings(const Mp3Settings& settings);
  /// Writes the MP3 file, then `trailer` (an ID3 version 1 tag, or nothing), through a
  /// temporary file that replaces `mp3Path` when done: 0 or a status code; a failure closes
  /// the converter and leaves `mp3Path` as it was.
  std::uint32_t Encode(const std::string& mp3Path, std::span<const std::uint8_t> trailer = {});
  void Close();

 private:
  bool Check(const Mp3Settings& settings) const;

  CRiffWaveFile m_source;
  lame_global_struct* m_encoder = nullptr;
  Mp3Settings m_settings;
  int m_quality = 2;
  bool m_open = false;
};

} // namespace store
