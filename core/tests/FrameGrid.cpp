/*
 * Fits the line in two passes of medians, first the slope, then the start given that slope; what
 * remains of each event is its distance off the grid.
 */
#include "core/tests/FrameGrid.h"

#include <algorithm>

namespace core::testing {

namespace {

// Works on a copy because nth_element reorders it; the values must not be empty.
double Median(std::vector<double> values) {
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  if (values.size() % 2 == 1) return *middle;
  // The lower half now lies before middle, so its largest is the other middle value: {4, 1, 3, 2}
  // gives (3 + 2) / 2 = 2.5.
  return (*middle + *std::max_element(values.begin(), middle)) / 2;
}

} // namespace

FrameGrid FitFrameGrid(const std::vector<std::int64_t>& frames) {
  std::vector<double> at;
  for (std::size_t i = 0; i < frames.size(); ++i) at.push_back(static_cast<double>(i));
  return FitFrameLine(at, frames);
}

FrameGrid FitFrameLine(const std::vector<double>& at, const std::vector<std::int64_t>& frames) {
  // Against the first event, so that the numbers stay small.
  std::vector<double> x, y;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    x.push_back(at[i] - at.front());
    y.push_back(static_cast<double>(frames[i] - frames.front()));
  }
  std::vector<double> slopes;
  // Events due at the same time have no slope between them and would divide by zero.
  for (std::size_t i = 0; i < x.size(); ++i)
    for (std::size_t j = i + 1; j < x.size(); ++j)
      if (x[j] != x[i]) slopes.push_back((y[j] - y[i]) / (x[j] - x[i]));
  FrameGrid grid;
  grid.spacing = Median(slopes);
  std::vector<double> starts;
  for (std::size_t i = 0; i < x.size(); ++i) starts.push_back(y[i] - grid.spacing * x[i]);
  const double start = Median(starts);
  for (std::size_t i = 0; i < x.size(); ++i) grid.offGrid.push_back(y[i] - start - grid.spacing * x[i]);
  return grid;
}

} // namespace core::testing
