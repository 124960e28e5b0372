// zolm-vst-probe PATH: loads the VST 2 module at PATH as the soft-synth host loads an
// instrument and unloads it again, in a process of its own, so that the host learns whether it
// is an instrument without risking its own process. Exit status 0 for an instrument, 1 for a
// module that does not load as one, 2 for a wrong command line; a module that crashes ends the
// tool by its signal.
#include "plugins/synthhost/VstProbe.h"

#include <cstdio>

#include <unistd.h>

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == 0) {
    std::fprintf(stderr, "usage: zolm-vst-probe PATH\n");
    return 2;
  }
  const bool instrument = synthhost::LoadsAsVstInstrument(argv[1]);
  // What the module leaves behind (memory, exit handlers of its libraries) is not the tool's:
  // the process ends here without running them.
  std::fflush(nullptr);
  ::_exit(instrument ? 0 : 1);
}
