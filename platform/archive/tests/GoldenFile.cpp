/*
 * Reads a whole file and compares bytes with a stored golden copy. MatchesGolden first looks at
 * UPDATE_GOLDEN: the value 1 replaces the file and succeeds without comparing, and anything else
 * loads it through ReadFileBytes and reports the first difference.
 */
#include "platform/archive/tests/GoldenFile.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace archivetest {

std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // The failure is recorded but the function goes on, and an unreadable file gives an empty
  // vector.
  EXPECT_TRUE(in.good()) << "cannot read " << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

::testing::AssertionResult MatchesGolden(const std::string& dataDir, const std::string& name,
                                         const std::vector<std::uint8_t>& actual) {
  const std::string path = dataDir + "/" + name;
  const char* update = std::getenv("UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    // A failed open or write returns before the rename, so the old golden file is left as it was.
    const std::string temp = path + ".tmp";
    {
      std::ofstream out(temp, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(actual.data()),
                static_cast<std::streamsize>(actual.size()));
      if (!out.good()) return ::testing::AssertionFailure() << "cannot write " << temp;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
      return ::testing::AssertionFailure() << "cannot rename " << temp;
    }
    return ::testing::AssertionSuccess() << "rewrote " << path;
  }
  const std::vector<std::uint8_t> expected = ReadFileBytes(path);
  // The shared prefix is checked first, so a length error is reported only when one side is the
  // beginning of the other.
  const std::size_t common = std::min(expected.size(), actual.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (expected[i] != actual[i]) {
      std::ostringstream msg;
      msg << name << ": first difference at offset " << i << ": expected 0x" << std::hex
          << int{expected[i]} << ", got 0x" << int{actual[i]};
      return ::testing::AssertionFailure() << msg.str();
    }
  }
  if (expected.size() != actual.size()) {
    return ::testing::AssertionFailure() << name << ": " << actual.size() << " bytes written, "
                                         << expected.size() << " in the golden file";
  }
  return ::testing::AssertionSuccess();
}

} // namespace archivetest
