#pragma once
// The modules loaded into the calling process, one rendering per module: file name (n), full
// path (N) and product version (V). [any thread]

#include "reporter/probe/CFormatter.h"

namespace probe {

class CProcessInfo final : public CFormatter {
 public:
  CProcessInfo() : CFormatter("nNV") {}

  /// Renders each module (at most 1024) in the order the dynamic loader lists them.
  void Render();
};

} // namespace probe
