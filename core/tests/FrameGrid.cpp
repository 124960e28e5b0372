#include "core/tests/FrameGrid.h"

namespace core::testing {

FrameGrid FitFrameGrid(const std::vector<std::int64_t>& frames) {
  const auto n = static_cast<double>(frames.size());
  // Against the first event, so that the sums stay small.
  double sumI = 0, sumF = 0, sumII = 0, sumIF = 0;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const auto x = static_cast<double>(i);
    const auto y = static_cast<double>(frames[i] - frames.front());
    sumI += x;
    sumF += y;
    sumII += x * x;
    sumIF += x * y;
  }
  FrameGrid grid;
  grid.spacing = (n * sumIF - sumI * sumF) / (n * sumII - sumI * sumI);
  const double start = (sumF - grid.spacing * sumI) / n;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    grid.offGrid.push_back(static_cast<double>(frames[i] - frames.front()) - start -
                           grid.spacing * static_cast<double>(i));
  }
  return grid;
}

} // namespace core::testing
