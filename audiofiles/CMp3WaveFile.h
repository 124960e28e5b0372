#pragma once
// CMp3WaveFile: an MP3 file presented as a 16-bit PCM wave stream, so that every wave reader
// reads MP3 files unchanged: a 46-byte RIFF header ("fmt " of 18 bytes) followed by the decoded
// samples, with random access by byte position. The samples are those the encoder was given:
// the info frame is no audio, and the encoder's delay and padding and the decoder's delay that
// the info frame tells of are taken off (as a gapless decoder does).
//
// Seeking resets the decoder at a frame some way before the target and decodes forward, so the
// frames borrowed from by the target frame's bit reservoir are in the decoder again.
// [one thread at a time]

#include "audiofiles/AudioFile.h"
#include "audiofiles/Mp3FrameIndex.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

struct mpg123_handle_struct;

namespace audiofiles {

class CMp3WaveFile final : public AudioFile {
 public:
  /// Bytes of the presented header.
  static constexpr std::uint32_t kHeaderBytes = 46;

  /// Opens an MP3 stream over `source`. The frame index comes from the cache when `source` is a
  /// plain file whose path, size and modification time match an entry, else from a scan (then
  /// cached). Null, with the reason in `why` when given, when no frame is found or the decoder
  /// cannot be created or does not accept the 8000 bytes from the first audio frame on.
  /// [any thread]
  static std::unique_ptr<CMp3WaveFile> Open(std::unique_ptr<AudioFile> source,
                                            const std::filesystem::path& path = {}, std::string* why = nullptr);
  ~CMp3WaveFile() override;
  CMp3WaveFile(const CMp3WaveFile&) = delete;
  CMp3WaveFile& operator=(const CMp3WaveFile&) = delete;

  /// Serves the header, then decoded bytes, until `bytes` are delivered, the presented length
  /// is reached or decoding yields nothing (a file that ends early reads short).
  std::size_t Read(void* buffer, std::size_t bytes) override;
  /// Positions the presented stream (a negative target becomes the first data byte, 46).
  /// -1 when the target lies past the presented length; the decoder is reset then.
  std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;

  const Mp3FrameIndex& Index() const { return *m_index; }

 private:
  CMp3WaveFile() = default;
  bool StartDecoder();
  bool DecodeFrame();
  void EmptyBuffers();
  /// Restarts the decoder so that the next decoded byte is byte `q` of the presented data;
  /// false when that lies past the frames there are (reads then give nothing).
  bool PositionDecoder(std::uint64_t q);
  /// Frames decoded before frame n so that its borrowed bytes are in the decoder.
  std::uint32_t PreRoll(std::uint32_t n) const;

  std::unique_ptr<AudioFile> m_source;
  std::shared_ptr<const Mp3FrameIndex> m_index;
  mpg123_handle_struct* m_decoder = nullptr;
  std::array<std::uint8_t, kHeaderBytes> m_header{};
  bool m_dataPositioned = false;  ///< whether the decoder stands at the data byte m_position
  std::array<std::uint8_t, 8000> m_input{};
  bool m_inputEnded = false;
  std::array<std::uint8_t, 4608> m_output{};
  std::size_t m_outputOffset = 0;
  std::size_t m_outputLeft = 0;
};

} // namespace audiofiles
