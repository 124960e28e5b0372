// Feeds arbitrary bytes to the song file import (probes, Standard MIDI File reader, track
// installation) and, when the import succeeds, writes the song back in every form.

#include "platform/sys/FakeMessageBoxService.h"
#include "song/files/CFileManager.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static sys::FakeMessageBoxService boxes;
  static sys::ScopedMessageBoxService scope(boxes);
  song::CVelmoDoc doc;
  songfiles::CFileManager manager(&doc);
  std::int32_t type = 0;
  std::uint32_t smpte = 0;
  std::uint32_t subFrames = 0;
  if (manager.ImportSong({data, size}, type, smpte, subFrames)) {
    std::vector<std::uint8_t> out;
    for (const std::int32_t save : {1, 2, 3, 6}) manager.BuildSmf(save, out);
  }
  return 0;
}
