#pragma once
// CClickWaveFile: the metronome click as a wave clip. Instead of a file it plays one of two
// built-in 16-bit mono tables at 44100 Hz, chosen by the clip's name: "MetroH" (the accented
// first beat) or "MetroL" (every other beat: the same click a semitone lower and about 0.55
// times as loud). At another engine rate the base class converts it like any clip.
// [render worker under the engine lock]

#include "audiofiles/CWaveFile.h"

#include <cstdint>
#include <span>

namespace audioengine {

inline constexpr const char* kClickHigh = "MetroH";
inline constexpr const char* kClickLow = "MetroL";
inline constexpr std::int32_t kClickHighSamples = 1632;
inline constexpr std::int32_t kClickLowSamples = 1729;

/// The two click tables (16-bit mono at 44100 Hz), made once on first use. [any thread]
std::span<const std::int16_t> ClickTable(bool high);

class CClickWaveFile final : public audiofiles::CWaveFile {
 public:
  CClickWaveFile(const audiofiles::PlaybackContext& context, std::uint32_t engineRate, std::uint32_t blockLimit,
                 int targetChannels, int converterMode);

  /// "MetroH" selects the accented table, any other name the other. False when already open or
  /// when the rate conversion to the engine's rate is refused.
  bool Open(const std::filesystem::path& name) override;
  void Close() override;
  /// Moves within the table by `bytes` / 2 samples; false when not open, or the new position
  /// lies before the start or past the end (the end itself is allowed).
  bool Seek(std::int64_t bytes, audiofiles::SeekOrigin origin) override;
  /// Copies `bytes` / 2 samples; false (nothing copied) when fewer remain.
  bool ReadData(void* buffer, std::size_t bytes, std::size_t& read) override;

  std::int32_t Position() const { return m_position; }
  std::int32_t Length() const { return m_length; }

 private:
  std::int32_t m_position = 0;
  std::int32_t m_length = 0;
  const std::int16_t* m_table = nullptr;
  const std::int16_t* m_read = nullptr;
};

} // namespace audioengine
