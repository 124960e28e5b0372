#include "platform/registry/tests/TestHome.h"

#include "platform/registry/Registry.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace registry::testing {

TestHome::TestHome() : m_home("ZOLM_HOME", m_folder.Path()), m_lv2Path("LV2_PATH", Lv2Folder()) {
  ResetStore();
}

// The store is reset before the home it read goes back to the one before (the member's end).
TestHome::~TestHome() { ResetStore(); }

std::string TestHome::Read(const std::string& name) const { return ReadFileBytes(PathOf(name)); }

void TestHome::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(PathOf(name), std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::size_t FirstDifference(const std::string& a, const std::string& b) {
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) {
    ++i;
  }
  return i;
}

}  // namespace registry::testing
