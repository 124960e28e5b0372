#pragma once
// The stable insertion sort that repeats, key regions and motif regions share: each record,
// taken in array order, moves in front of the first earlier record whose first phrase is later.

#include "analysis/internal/KadraArray.h"

namespace analysis {

/// Sorts records with a `phraseSpan` by its start; records with equal starts keep their order.
template <class T>
void SortByFirstPhrase(KadraArray<T>& records) {
  for (std::int32_t i = 1; i < records.Count(); ++i) {
    const T moving = records[i];
    std::int32_t j = 0;
    while (j < i && records[j].phraseSpan.start <= moving.phraseSpan.start) ++j;
    for (std::int32_t k = i; k > j; --k) records[k] = records[k - 1];
    records[j] = moving;
  }
}

} // namespace analysis
