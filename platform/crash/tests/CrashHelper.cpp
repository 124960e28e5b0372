// A program that arms the crash handler and then fails as its first argument says:
//   crash_helper segv|abort <report folder> <reporter>
//   crash_helper report <report folder> <reporter>   (two reports without a dump, no fault)
#include "platform/crash/CCrashHandler.h"

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  crash::CCrashHandler handler({argv[2], argv[3]});
  if (!handler.IsArmed()) return 3;
  if (std::strcmp(argv[1], "report") == 0) {
    crash::ReportProblemWithoutDump();
    ::sleep(1);  // the reporter of the first report records its arguments before the second
    crash::ReportProblemWithoutDump();
    ::sleep(1);
    return 0;
  }
  if (std::strcmp(argv[1], "abort") == 0) std::abort();
  // A real fault: a store into a page without access (not through null, which the sanitizers
  // report themselves before the fault happens).
  void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (page == MAP_FAILED) return 4;
  *static_cast<volatile int*>(page) = 1;
  return 0;
}
