#pragma once
// Inserting empty measures into the song and deleting a range of measures: the master track's
// events move (a new time signature is written for inserted measures), the blocks of every
// other track are divided at the edges and moved or deleted. Each is one undo step; a step that
// fails part way is cancelled whole, so the master track is never shifted without its blocks.
// [UI thread]

#include "song/CVelmoDoc.h"

#include <cstdint>

namespace views {

inline constexpr const char* kInsertMeasureStep = "Insert Measure";
inline constexpr const char* kDeleteMeasureStep = "Delete Measure";

/// The ticks of one measure of `beats` beats of 1/2^`denominatorPower` notes.
std::int32_t MeasureLength(std::int32_t beats, std::int32_t denominatorPower);

/// Inserts `count` measures of `beats`/2^`denominatorPower` before measure `from`.
bool InsertMeasures(song::CVelmoDoc& doc, std::int32_t from, std::int32_t count, std::int32_t beats,
                    std::int32_t denominatorPower);
/// Deletes measures `from` up to (not including) `to`; false when `from` >= `to`.
bool DeleteMeasures(song::CVelmoDoc& doc, std::int32_t from, std::int32_t to);

} // namespace views
