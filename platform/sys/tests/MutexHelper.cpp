// A second process for the named-mutex tests:
//   sys_mutex_helper <folder> <name>   creates the mutex <name> ("-": the default folder),
//                                      prints "created" or "existed", then holds it until its
//                                      standard input ends (the test's end closes it).
// Exit code 3: the mutex could not be made.

#include "platform/sys/NamedMutex.h"

#include <cstdio>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 3) return 64;
  const std::string folder = std::string(argv[1]) == "-" ? std::string() : argv[1];
  bool existed = false;
  auto mutex = sys::NamedMutex::Create(argv[2], &existed, folder);
  if (!mutex) return 3;
  std::printf(existed ? "existed\n" : "created\n");
  std::fflush(stdout);
  char byte;
  while (read(STDIN_FILENO, &byte, 1) > 0) {
  }
  return 0;
}
