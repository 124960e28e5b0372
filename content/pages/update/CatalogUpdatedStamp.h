#pragma once
// "Installation"/"CatalogUpdated" when a catalogue update has completed: the text prepared in
// "CatalogUpdated_", or else the day of completion.

#include <ctime>
#include <string>

namespace pages {

/// The stamp of an update completed at `now`: `prepared` when it is not empty, else the UTC
/// date of `now` as year-month-day without leading zeros ("2004-3-5").
std::string CompletedCatalogStamp(const std::string& prepared, std::time_t now);

/// Writes CompletedCatalogStamp of "CatalogUpdated_" and `now` to "CatalogUpdated".
void StampCatalogUpdated(std::time_t now);

} // namespace pages
