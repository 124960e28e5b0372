#pragma once
// Cadence levels: how strongly the melody closes on a phrase's final note, from the notes of
// the measure before it scored against the final note in the phrase's key.

#include <cstdint>

namespace analysis {

/// Levels 0 to 100 by the interval of an earlier note above the tonic (row) and that of the
/// final note (column), for a rising approach (`up`) and a falling or repeated one (`down`).
struct CadenceTables {
  std::int32_t up[12][12];
  std::int32_t down[12][12];
};

/// Builds both tables for a scale (0 to 3): tones outside the scale's tone set score 0.
void BuildCadenceTables(std::int32_t scale, CadenceTables& tables);

/// Level of the step from pitch `p` to the final pitch `f` in the key of `tonic`: 0 when
/// either is a rest, the up table when p < f, else the down table.
std::int32_t CadenceLevel(const CadenceTables& tables, std::int32_t tonic, std::int32_t p,
                          std::int32_t f);

} // namespace analysis
