/*
 * Reads comma-separated layout texts into typed values. One strict splitter does the number work;
 * the readers for points, colours and fonts then check that enough numbers came back and take the
 * leading ones. Surplus numbers are ignored there, but must still be valid.
 */
#include "plugins/chordform/ui/LayoutStrings.h"

#include <charconv>

namespace chordform {

namespace {

/// Splits at commas; each field must be a whole decimal number (an optional minus sign).
std::optional<std::vector<int>> Numbers(std::string_view text) {
  std::vector<int> values;
  std::size_t start = 0;
  // The bound includes the end of the text, so a trailing comma or an empty text yields an empty
  // field and fails: "5," gives 5, then an empty field at start 2.
  while (start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view field = text.substr(start, end - start);
    int value = 0;
    const auto [next, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (field.empty() || error != std::errc() || next != field.data() + field.size())
      return std::nullopt;
    values.push_back(value);
    start = end + 1;
  }
  return values;
}

} // namespace

std::optional<LayoutPoint> ParsePoint(std::string_view text) {
  const auto values = Numbers(text);
  if (!values || values->size() < 2) return std::nullopt;
  return LayoutPoint{(*values)[0], (*values)[1]};
}

std::optional<LayoutColour> ParseColour(std::string_view text) {
  const auto values = Numbers(text);
  if (!values || values->size() < 3) return std::nullopt;
  // Values outside a byte wrap instead of failing: 300 becomes 44 and -1 becomes 255.
  return LayoutColour{(*values)[0] & 0xFF, (*values)[1] & 0xFF, (*values)[2] & 0xFF};
}

std::optional<LayoutFont> ParseFont(std::string_view text) {
  const std::size_t comma = text.find(',');
  // The face is everything before the first comma and may not be empty, so a face name cannot
  // itself hold a comma.
  if (comma == std::string_view::npos || comma == 0) return std::nullopt;
  const auto values = Numbers(text.substr(comma + 1));
  if (!values || values->size() < 3) return std::nullopt;
  return LayoutFont{std::string(text.substr(0, comma)), (*values)[0], (*values)[1],
                    (*values)[2] & 0xFF};
}

std::optional<std::vector<int>> ParseNumbers(std::string_view text) { return Numbers(text); }

std::optional<std::vector<LayoutPoint>> ParsePoints(std::string_view text, std::size_t count) {
  const auto values = Numbers(text);
  if (!values || values->size() < 2 * count) return std::nullopt;
  std::vector<LayoutPoint> points;
  for (std::size_t i = 0; i < count; ++i) points.push_back({(*values)[2 * i], (*values)[2 * i + 1]});
  return points;
}

} // namespace chordform
