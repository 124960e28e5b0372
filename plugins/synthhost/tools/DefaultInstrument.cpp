// zolm-default-instrument [--folder DIR] NAME: makes NAME the instrument the soft-synth host
// loads when it connects, unless a default is stored already; with --folder, DIR becomes the
// one folder the host finds VST instruments in. Exit status 0, or 1 when a setting cannot be
// written, 2 for a wrong command line.
#include "plugins/synthhost/DefaultInstrument.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  const bool folder = argc == 4 && std::strcmp(argv[1], "--folder") == 0 && argv[2][0] != 0;
  if ((argc != 2 && !folder) || argv[argc - 1][0] == 0) {
    std::fprintf(stderr, "usage: zolm-default-instrument [--folder DIR] NAME\n");
    return 2;
  }
  if ((folder && !synthhost::SetInstrumentFolder(argv[2])) || !synthhost::EnsureDefaultInstrument(argv[argc - 1])) {
    std::fprintf(stderr, "zolm-default-instrument: the setting cannot be written\n");
    return 1;
  }
  return 0;
}
