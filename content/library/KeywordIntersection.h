#pragma once
// The intersection of keyword records that the keyword indexes answer searches with, worked
// by URL and title number: it starts from the record with the fewest places, and URL and
// title texts are made only for the places that end in the result. [under the caller's
// index lock; takes the shared URL and title table's lock]

#include "content/library/CKeyword.h"

#include <map>
#include <string>
#include <vector>

namespace library {

/// Adds to `result` (URL text to title text), where it lacks the URL, the places of
/// `records[0]` with a non-empty title that every other record has (CKeyword::HasUrl), and
/// removes from `result` the entries it held before that some other record lacks. Without
/// records `result` stays as it is.
void IntersectKeywords(const std::vector<const CKeyword*>& records,
                       std::map<std::u16string, std::u16string>& result);

} // namespace library
