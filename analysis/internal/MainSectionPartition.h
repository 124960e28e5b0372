#pragma once
// Division of the scene types, ordered from calmest to most intense, into consecutive runs, one
// per main section of the style, with the smallest total deviation of the runs' ticks from the
// sections' target ticks.

#include <cstdint>
#include <span>

namespace analysis {

/// Total deviation of one division: the sum over every target of |ticks given - target|, where
/// section k (below `sectionOfType`'s largest) receives the ticks of its types and the others 0.
std::int64_t DivisionDeviation(std::span<const std::int64_t> typeTicks,
                               std::span<const std::int64_t> targets,
                               std::span<const std::int32_t> sectionOfType);

/// Among all divisions of the types into `sections` consecutive non-empty runs (run k to main
/// section k), finds the one with the smallest deviation; ties go to the division that gives
/// the earlier sections fewer types (the first in the order that tries section 0 with 1 type,
/// then 2, ..., and so on for each later section). When its deviation is below
/// `bestDeviation`, writes every type's section into `sectionOfType` and the deviation into
/// `bestDeviation`; otherwise changes neither. Needs 1 <= sections <= types and at least
/// `sections` targets. Polynomial: O(sections x (types - sections + 1)^2) time.
/// Returns false when its table cannot be allocated (nothing changed).
[[nodiscard]] bool PartitionMainSections(std::span<const std::int64_t> typeTicks,
                                         std::span<const std::int64_t> targets,
                                         std::int32_t sections, std::int64_t& bestDeviation,
                                         std::span<std::int32_t> sectionOfType);

} // namespace analysis
