#include "analysis/internal/MainSectionPartition.h"

#include "analysis/internal/KadraArray.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace analysis {

std::int64_t DivisionDeviation(std::span<const std::int64_t> typeTicks,
                               std::span<const std::int64_t> targets,
                               std::span<const std::int32_t> sectionOfType) {
  std::int64_t deviation = 0;
  for (std::size_t k = 0; k < targets.size(); ++k) {
    std::int64_t given = 0;
    for (std::size_t t = 0; t < typeTicks.size(); ++t) {
      if (sectionOfType[t] == static_cast<std::int32_t>(k)) given += typeTicks[t];
    }
    deviation += std::llabs(given - targets[k]);
  }
  return deviation;
}

// Dynamic programme over (section k, first type i of section k): cost(k, i) is the smallest
// deviation of sections k to S-1 over types i to T-1. Section k can only start at types k to
// T-S+k, so the table holds S rows of T-S+1 cells. Among equal costs the smallest run for the
// earliest section wins, which is the first division in the exhaustive order.
bool PartitionMainSections(std::span<const std::int64_t> typeTicks,
                           std::span<const std::int64_t> targets, std::int32_t sections,
                           std::int64_t& bestDeviation, std::span<std::int32_t> sectionOfType) {
  const auto types = static_cast<std::int32_t>(typeTicks.size());
  const std::int32_t s = sections;
  if (s < 1 || s > types || targets.size() < static_cast<std::size_t>(s)) return true;
  const std::int32_t width = types - s + 1;

  KadraArray<std::int64_t> prefix;
  KadraArray<std::int64_t> cost;
  if (!prefix.Allocate(static_cast<std::size_t>(types) + 1) ||
      !cost.Allocate(static_cast<std::size_t>(s) * static_cast<std::size_t>(width))) {
    return false;
  }
  prefix.SetCount(types + 1);
  cost.SetCount(s * width);
  prefix[0] = 0;
  for (std::int32_t t = 0; t < types; ++t) prefix[t + 1] = prefix[t] + typeTicks[t];

  const auto cell = [&](std::int32_t k, std::int32_t i) -> std::int64_t& { return cost[k * width + (i - k)]; };
  const auto runCost = [&](std::int32_t k, std::int32_t i, std::int32_t j) {
    return std::llabs(prefix[j] - prefix[i] - targets[k]);
  };
  for (std::int32_t i = s - 1; i < types; ++i) cell(s - 1, i) = runCost(s - 1, i, types);
  for (std::int32_t k = s - 2; k >= 0; --k) {
    for (std::int32_t i = k; i <= types - s + k; ++i) {
      std::int64_t best = std::numeric_limits<std::int64_t>::max();
      for (std::int32_t j = i + 1; j <= types - s + k + 1; ++j) {
        best = std::min<std::int64_t>(best, runCost(k, i, j) + cell(k + 1, j));
      }
      cell(k, i) = best;
    }
  }

  std::int64_t deviation = cell(0, 0);
  for (std::size_t k = static_cast<std::size_t>(s); k < targets.size(); ++k) {
    deviation += std::llabs(targets[k]);
  }
  if (deviation >= bestDeviation) return true;
  bestDeviation = deviation;
  std::int32_t i = 0;
  for (std::int32_t k = 0; k < s; ++k) {
    std::int32_t j = types;
    if (k < s - 1) {
      j = i + 1;
      while (runCost(k, i, j) + cell(k + 1, j) != cell(k, i)) ++j;
    }
    for (std::int32_t t = i; t < j; ++t) sectionOfType[t] = k;
    i = j;
  }
  return true;
}

} // namespace analysis
