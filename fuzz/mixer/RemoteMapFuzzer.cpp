// The remote-control assignments file "amixrc.stg": arbitrary bytes as the file, read into
// the map of a set-up mixer with the ports remapped by name. Reading must keep defaults for
// whatever is broken.
#include "fuzz/mixer/FuzzController.h"
#include "plugins/mixer/CRemoteMap.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static mixerfuzz::FuzzController setUp(true);
  static const std::string path = "/tmp/zolm-remote-fuzz-" + std::to_string(getpid()) + ".stg";
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  mixer::CRemoteMap map;
  map.Init(setUp.mixer, path, {{2, "Keys"}, {3, "Pads"}});
  std::remove(path.c_str());
  return 0;
}
