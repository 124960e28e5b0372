#include "core/tests/FrameGrid.h"

namespace core::testing {

FrameGrid FitFrameGrid(const std::vector<std::int64_t>& frames) {
  std::vector<double> at;
  for (std::size_t i = 0; i < frames.size(); ++i) at.push_back(static_cast<double>(i));
  return FitFrameLine(at, frames);
}

FrameGrid FitFrameLine(const std::vector<double>& at, const std::vector<std::int64_t>& frames) {
  const auto n = static_cast<double>(frames.size());
  // Against the first event, so that the sums stay small.
  double sumT = 0, sumF = 0, sumTT = 0, sumTF = 0;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const double x = at[i] - at.front();
    const auto y = static_cast<double>(frames[i] - frames.front());
    sumT += x;
    sumF += y;
    sumTT += x * x;
    sumTF += x * y;
  }
  FrameGrid grid;
  grid.spacing = (n * sumTF - sumT * sumF) / (n * sumTT - sumT * sumT);
  const double start = (sumF - grid.spacing * sumT) / n;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    grid.offGrid.push_back(static_cast<double>(frames[i] - frames.front()) - start -
                           grid.spacing * (at[i] - at.front()));
  }
  return grid;
}

} // namespace core::testing
