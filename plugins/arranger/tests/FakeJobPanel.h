#pragma once
// The panel side of an arrangement job for tests: the report fields and a style-block
// preparation that can refuse.

#include "plugins/arranger/analysis/CAAJob.h"

#include <cstdint>

namespace arrangertest {

class FakeJobPanel final : public arranger::IAAJobPanel {
 public:
  arranger::JobReport& Report() override { return report; }
  bool PrepareStyleBlocks(std::uint32_t start, std::uint32_t end) override {
    preparedStart = start;
    preparedEnd = end;
    return prepare;
  }
  arranger::JobReport report;
  bool prepare = true;
  std::uint32_t preparedStart = 0, preparedEnd = 0;
};

} // namespace arrangertest
