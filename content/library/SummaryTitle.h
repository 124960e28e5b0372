#pragma once
// The title of a page, or of an element on a page, read from a package summary tree.

#include <libxml/tree.h>

#include <string>

namespace library {

/// The text of the first Nerb:Title child of the page summary with FileName `fileName` (below
/// `summary`), or of its element summary with ElementCode `elementCode` when that is not empty,
/// or of the nearest ancestor of the match that has a title. Empty when there is no summary,
/// no match or no title. Call with the lock of the summary's document held. [any thread]
std::u16string FindSummaryTitle(xmlNodePtr summary, const std::u16string& fileName,
                                const std::u16string& elementCode);

/// The text of the first child element of `node` in the content namespace with the local name
/// (such as "Title"), or empty; `found` tells whether there was one.
std::u16string ChildText(xmlNodePtr node, const char* localName, bool* found = nullptr);

} // namespace library
