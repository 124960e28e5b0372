#pragma once
// The progression tables as text: name, declared row counts and the rows of each key mode.

#include <cstddef>

namespace arranger::internal {

struct ProgressionText {
  const char* name;
  int majorRows;
  int minorRows;
  const char* major;
  const char* minor;
};

extern const ProgressionText kProgressionTexts[];
extern const std::size_t kProgressionTextCount;

} // namespace arranger::internal
