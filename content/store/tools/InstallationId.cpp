// zolm-installation-id: makes sure the machine's settings hold an installation identifier
// (HKEY_LOCAL_MACHINE "SOFTWARE\Corvane\Zolm\GUIDs" value "Zolm"), writing a new random one
// when none is stored, and prints the stored one. Exit status 0, or 1 when the settings cannot
// be written.
#include "content/store/Identifiers.h"

#include <cstdio>

int main() {
  const std::string guid = store::EnsureInstallationGuid();
  if (guid.empty()) {
    std::fprintf(stderr, "zolm-installation-id: the installation identifier cannot be stored\n");
    return 1;
  }
  std::printf("%s\n", guid.c_str());
  return 0;
}
