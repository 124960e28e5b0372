// zolm-mixer-remote [TEXT [FILE]]: writes the mixer's remote control file from the text form
// of its assignments (RemoteMapFile.h; standard input without TEXT or with "-") into FILE,
// by default "amixrc.stg" in the program's home folder, which the mixer reads when it sets
// itself up. Exit status 0, 1 when the text or the file is at fault, 2 for a wrong command
// line.
#include "plugins/mixer/RemoteMapFile.h"
#include "platform/registry/Home.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
  if (argc > 3 || (argc > 1 && std::string(argv[1]) == "--help")) {
    std::fprintf(stderr, "usage: zolm-mixer-remote [TEXT [FILE]]\n");
    return 2;
  }
  const std::string source = argc > 1 ? argv[1] : "-";
  const std::string target = argc > 2 ? argv[2] : registry::ZolmHome() + "/amixrc.stg";
  std::string text;
  if (source == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else {
    std::ifstream in(source, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "zolm-mixer-remote: \"%s\" cannot be read\n", source.c_str());
      return 1;
    }
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
  }
  mixer::RemoteMapSetup setup;
  std::string error;
  if (!mixer::ParseRemoteMapText(text, setup, error) || !mixer::WriteRemoteMapFile(target, setup, error)) {
    std::fprintf(stderr, "zolm-mixer-remote: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
