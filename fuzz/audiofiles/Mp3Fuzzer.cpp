// MP3 files from outside: open, reads, and seeks to positions taken from the input.
#include "audiofiles/CMp3WaveFile.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace audiofiles;
  auto file = CMp3WaveFile::Open(std::make_unique<MemoryAudioFile>(std::vector<std::uint8_t>(data, data + size)));
  if (!file) return 0;
  std::vector<std::uint8_t> buffer(8192);
  file->Read(buffer.data(), buffer.size());
  // Seek targets from the input's first bytes, spread over the presented stream.
  for (std::size_t i = 0; i + 1 < size && i < 8; i += 2) {
    const std::uint64_t at = (std::uint64_t{data[i]} << 8 | data[i + 1]) * file->GetLength() / 65536;
    if (file->Seek(static_cast<std::int64_t>(at), SeekOrigin::Begin) >= 0) file->Read(buffer.data(), 3000);
  }
  file->Seek(-100, SeekOrigin::End);
  file->Read(buffer.data(), buffer.size());
  return 0;
}
