// Arbitrary formats through the system information formatters: the parsed format stays within
// twice the input, and rendering never reads a value slot that was not filled.
#include "reporter/probe/CFormatter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

class AllLetters final : public probe::CFormatter {
 public:
  AllLetters() : CFormatter("nNVCWASR") {}
  void Render() {
    RenderItem([](int index) { return std::string(static_cast<std::size_t>(index) + 1, '%'); });
  }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view format(reinterpret_cast<const char*>(data), size);
  AllLetters formatter;
  formatter.Parse(format);
  if (formatter.ParsedFormat().size() > 2 * size) std::abort();
  formatter.Render();
  formatter.Render();
  (void)probe::FormatSize(static_cast<double>(size) * 1e9, static_cast<int>(size % 5));
  return 0;
}
