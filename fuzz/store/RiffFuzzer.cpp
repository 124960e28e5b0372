// Arbitrary bytes as a WAVE file: opened, its accessors asked and its data read through.
#include "content/store/audio/CRiffWaveFile.h"
#include "fuzz/store/FuzzFile.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = store::fuzz::ScratchPath("input.wav");
  store::fuzz::WriteScratch(path, data, size);
  store::CRiffWaveFile wave;
  // A rejected file ends the run here, so the accessors and reads below only meet files that
  // OpenRead accepted.
  if (wave.OpenRead(path) != 0) return 0;
  (void)wave.Channels();
  (void)wave.SampleRate();
  (void)wave.BitsPerSample();
  (void)wave.FrameCount();
  std::vector<std::uint8_t> buffer(4096);
  long total = 0;
  for (long got; (got = wave.Read(buffer.data(), static_cast<long>(buffer.size()))) > 0;) total += got;
  // Chunks that add up to more than DataSize() break the reader's own bound; the trap makes the
  // fuzzer record the input as a crash.
  if (static_cast<std::uint64_t>(total) > wave.DataSize()) __builtin_trap();
  wave.ReadAt(buffer.data(), 16, static_cast<long>(wave.DataSize() / 2));
  return 0;
}
