// zolm-install-values: writes the installation values the program checks at start-up (the
// skin definition and the menu file) and, while no document and page manager is registered,
// switches the sequencer frame on so that starting the program shows a window; with
// --show-sequencer it shows beside the content window too.
//   zolm-install-values [--show-sequencer] <skin.xml> <menu file>
#include "content/pages/LeafwardenIds.h"
#include "platform/com/ClassIds.h"
#include "platform/registry/Registry.h"

#include <filesystem>
#include <iostream>
#include <string_view>

int main(int argc, char** argv) {
  const bool showSequencer = argc > 1 && std::string_view(argv[1]) == "--show-sequencer";
  if (showSequencer) {
    --argc;
    ++argv;
  }
  if (argc != 3) {
    std::cerr << "usage: zolm-install-values [--show-sequencer] <skin.xml> <menu file>\n";
    return 2;
  }
  const std::string key = "Software\\Corvane\\Zolm";
  for (int i = 1; i <= 2; ++i) {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(argv[i], error);
    if (error || !std::filesystem::exists(path)) {
      std::cerr << "zolm-install-values: " << argv[i] << " does not exist\n";
      return 1;
    }
    if (registry::WriteString(HKEY_LOCAL_MACHINE, key + "\\Installation", i == 1 ? "Skin" : "Menu",
                              path.string()) != ERROR_SUCCESS) {
      std::cerr << "zolm-install-values: " << registry::LastError() << "\n";
      return 1;
    }
  }
  CLSID pageManager{};
  if (showSequencer) {
    registry::WriteString(HKEY_LOCAL_MACHINE, key, "showtarn", "mapleton");
    std::cout << "The sequencer window is shown beside the content window.\n";
  } else if (FAILED(CLSIDFromProgID(kPageManagerProgId, &pageManager))) {
    registry::WriteString(HKEY_LOCAL_MACHINE, key, "showtarn", "mapleton");
    std::cout << "No document and page manager is registered: the sequencer frame is shown "
                 "(developer setting showtarn).\n";
  }
  return 0;
}
