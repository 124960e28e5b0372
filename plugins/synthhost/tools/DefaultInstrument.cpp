// zolm-default-instrument NAME: makes NAME the instrument the soft-synth host loads when it
// connects, unless a default is stored already. Exit status 0, or 1 when the setting cannot be
// written, 2 for a wrong command line.
#include "plugins/synthhost/DefaultInstrument.h"

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == 0) {
    std::fprintf(stderr, "usage: zolm-default-instrument NAME\n");
    return 2;
  }
  if (!synthhost::EnsureDefaultInstrument(argv[1])) {
    std::fprintf(stderr, "zolm-default-instrument: the setting cannot be written\n");
    return 1;
  }
  return 0;
}
