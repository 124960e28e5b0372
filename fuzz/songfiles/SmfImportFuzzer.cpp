// Feeds arbitrary bytes to the song file import (probes, the Standard MIDI File and zws readers,
// track installation) and, when the import succeeds, writes the song back in every form.
// Embedded waves go to a scratch folder and are removed after each input.

#include "platform/sys/FakeMessageBoxService.h"
#include "song/files/CFileManager.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static sys::FakeMessageBoxService boxes;
  static sys::ScopedMessageBoxService scope(boxes);
  song::CVelmoDoc doc;
  songfiles::CFileManager manager(&doc);
  static const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("zolm-songfiles-fuzz-" + std::to_string(getpid()));
  manager.SetTempFolder(scratch);
  std::int32_t type = 0;
  std::uint32_t smpte = 0;
  std::uint32_t subFrames = 0;
  if (manager.ImportSong({data, size}, type, smpte, subFrames)) {
    std::vector<std::uint8_t> out;
    for (const std::int32_t save : {1, 2, 3, 6}) manager.BuildSmf(save, out);
  }
  std::error_code ec;
  for (const auto& path : manager.ExtractedFiles()) std::filesystem::remove(path, ec);
  return 0;
}
