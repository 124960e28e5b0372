/*
 * Builds a table of values by knob position and answers lookups over it in both directions. When
 * there are more positions than values, neighbouring entries repeat, and these runs shape both
 * lookups.
 */
#include "plugins/mixer/ui/controls/SliderPositions.h"

namespace mixerui {

SliderPositions::SliderPositions(int minimum, int maximum, std::vector<int> values)
    : m_minimum(minimum), m_maximum(maximum), m_values(std::move(values)) {}

std::optional<SliderPositions> SliderPositions::Build(int minimum, int maximum, int centre, int positions) {
  if (maximum - minimum < 1 || positions < 2) return std::nullopt;
  const int n = positions;
  const double span = maximum - minimum;
  std::vector<int> p(n);
  for (int i = 0; i < n; ++i) p[i] = minimum + static_cast<int>(i * span / (n - 1));
  p[n - 1] = maximum;
  for (int value : p)
    if (value == centre) return SliderPositions(minimum, maximum, std::move(p));

  // The centre takes the entry nearest to it; a tie moves the lower one.
  int k = 0;
  for (int i = 1; i < n; ++i) {
    if (p[i] <= centre) continue;
    // For 0..10, centre 5 and 4 positions the even table is 0, 3, 6, 10. 6 is nearer to 5 than 3
    // is, so k is 2 and the table becomes 0, 2, 5, 10.
    if (centre - p[i - 1] > p[i] - centre) {
      k = i;
    } else {
      k = i - 1;
    }
    break;
  }
  p[k] = centre;
  for (int j = 1; j < k; ++j) p[j] = minimum + static_cast<int>(j * double(centre - minimum) / k);
  for (int j = 1; j <= n - k - 1; ++j) p[k + j] = centre + static_cast<int>(j * double(maximum - centre) / (n - k - 1));
  return SliderPositions(minimum, maximum, std::move(p));
}

int SliderPositions::PositionFor(int value) const {
  const int steps = Count() - 1;
  if (m_values[steps] <= value) return steps;
  if (m_values[0] >= value) return 0;
  int runStart = 0;
  for (int i = 0; i < steps; ++i) {
    if (i > 0 && m_values[i] != m_values[i - 1]) runStart = i;
    if (m_values[i] <= value && value < m_values[i + 1]) {
      // Position 0 is kept for the minimum: in 0, 2, 5, 10 the value 1 shows at position 1.
      if (i == 0 && value != m_minimum) return 1;
      return runStart;
    }
  }
  return steps;
}

int SliderPositions::ValueAfterMove(int old, int position) const {
  const int n = Count();
  const int v = m_values[position];
  // At least one value per pixel: the table decides.
  if ((m_maximum - m_minimum + 1) / n >= 1) return v;
  if (v == old) return old;
  int oldAt = -1;
  for (int i = 0; i < n; ++i) {
    if (m_values[i] == old) {
      oldAt = i;
      break;
    }
  }
  if (oldAt < 0) return old;
  if (oldAt < position) return v;
  // Going left a value is reached only at the first pixel of its run.
  if (position == 0) return m_values[0];
  // In 0, 0, 0, 1, 1, 2 a move from 2 to position 4 finds a 1 before it, so it is inside the run
  // and the value stays 2; position 3 gives 1.
  if (m_values[position - 1] != v) return v;
  int end = position;
  while (end < n && m_values[end] == v) ++end;
  return end < n ? m_values[end] : old;
}

} // namespace mixerui
