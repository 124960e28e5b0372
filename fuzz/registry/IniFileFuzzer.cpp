// Feeds arbitrary bytes to the ini reader: the text must come back byte for byte, every
// listed key must be readable, and a value that was set must read back.
#include "platform/registry/IniFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  registry::IniFile ini(text);
  if (ini.Text() != text) {
    std::abort();
  }
  for (const std::string& section : ini.Sections()) {
    for (const std::string& key : ini.Keys(section)) {
      if (!ini.Get(section, key)) {
        std::abort();
      }
    }
  }
  std::vector<std::string> sections = ini.Sections();
  std::string section = sections.empty() ? "S" : sections.front();
  if (ini.Set(section, "FuzzKey", "value") &&
      (ini.Get(section, "fuzzkey") != "value" || registry::IniFile(ini.Text()).Text() != ini.Text())) {
    std::abort();
  }
  return 0;
}
