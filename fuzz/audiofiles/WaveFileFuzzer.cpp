// Wave files from outside: the parser, the clip player (format, regions, rendering with rate
// conversion) and the offline mixer's reader.
#include "audiofiles/CWaveClipMixer.h"
#include "audiofiles/CWaveFile.h"

#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

// Feeds the same bytes to each reader in turn, from memory for the parser and through a scratch
// file for those that take a path. The results of parsing and format reading are ignored, so a
// refusal there does not keep the later stages from running.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace audiofiles;
  // The process ID keeps parallel runs from overwriting each other's file.
  static const std::string path = "/tmp/zolm-wave-fuzz-" + std::to_string(::getpid()) + ".wav";
  {
    // The inner block closes the stream, flushing it before any reader opens the path; truncation
    // drops the tail of a longer earlier input.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  MemoryAudioFile memory(std::vector<std::uint8_t>(data, data + size));
  WaveLayout layout;
  std::string error;
  ParseWave(memory, layout, error);

  CWaveFile reader;
  WaveFormat format;
  reader.ReadFormat(path, &format);

  static const FixedPlaybackContext context;
  CWaveFile clip(context, 44100, 512, 2, 1);
  if (clip.AddRegion(path, 0, 0, 10'000'000, 1000, 0)) {
    clip.AddControlPoint(7, 100, 300);
    clip.AddControlPoint(10, 20, 700);
    std::vector<float> left(512), right(512);
    std::vector<std::uint8_t> work1(512 * 80), work2(512 * 80);
    float* channels[2] = {left.data(), right.data()};
    // Consecutive blocks start at 0, 512, 1024 and 1536, so each continues where the last ended.
    for (int block = 0; block < 4; ++block) clip.Render(channels, 2, 0, 512, block * 512, work1.data(), work2.data());
  }

  CWaveClipMixer mixer;
  if (mixer.OpenWave(path)) {
    std::vector<std::uint8_t> buffer(4096);
    mixer.ReadData(buffer.data(), buffer.size());
    mixer.SeekData(mixer.InputDataBytes() / 2, SeekOrigin::Begin);
    mixer.ReadData(buffer.data(), buffer.size());
    mixer.CloseWave();
  }
  return 0;
}
