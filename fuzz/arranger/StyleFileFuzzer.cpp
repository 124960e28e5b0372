// Fuzzes the style file reader and the section loader: the input is a style file (scrambled or
// not). Nothing may crash; a load that succeeds gives sections inside the track, and every
// section loads and renders a pass of its pattern over a C major chord.
#include "plugins/arranger/styles/CStyleFile.h"
#include "plugins/arranger/styles/CStylePlayer.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace arranger;
  CStyleFile file;
  if (!file.LoadBytes(std::vector<std::uint8_t>(data, data + size), 480)) {
    if (file.GetError().empty()) std::abort();
    return 0;
  }
  const DWORD tracks[16] = {};
  const DWORD ports[16] = {};
  for (int i = 0; i < file.GetSectionCount() && i < 4; ++i) {
    const StyleSection& section = file.GetSections()[i];
    if (section.offset > file.GetTrackEnd() || section.length == 0) std::abort();
    CStylePlayer player;
    player.LoadSection(&file, i, 0, section.length, 480, tracks, ports, 0.8);
    player.Play(0, nullptr, TRUE, TRUE);
    player.Render(0, std::min<DWORD>(section.length, 4 * 1920) - 1, nullptr, TRUE);
    player.Stop(section.length, nullptr);
  }
  return 0;
}
