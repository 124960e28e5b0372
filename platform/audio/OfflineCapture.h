#pragma once
// The offline device's capture side: its input is the samples of a 16-bit PCM wave file (mono
// or stereo), arriving at the stream clock's pace, and silence after the file's end or without
// a file.

#include "platform/audio/ClockedCapture.h"

#include <string>
#include <vector>

namespace audio {

/// The name under which the offline input is listed.
inline constexpr const char* kOfflineInputName = "Offline input";

class OfflineCapture final : public ClockedCapture {
 public:
  /// Reads `wavePath` ("" for silence) when the device opens. [UI thread]
  OfflineCapture(const StreamClock& clock, std::string wavePath);
  ~OfflineCapture() override { Close(); }

 private:
  /// Fails for a file that is not a 16-bit PCM wave file of one or two channels.
  bool OpenDevice() override;
  std::int16_t Sample(std::uint64_t n) const override;

  const std::string m_wavePath;
  std::vector<std::int16_t> m_samples;  ///< interleaved, as the file holds them
  int m_fileChannels = 1;
};

/// The samples and channel count of a 16-bit PCM wave file; false when it is not one.
bool ReadPcm16Wave(const std::string& path, std::vector<std::int16_t>& samples, int& channels);

} // namespace audio
