#pragma once
// Merging the lists and the package tree of a catalogue update into the catalogue's nodes.
// Every function throws schema::DomError when a selection fails (an update entry without its
// key attribute gives an empty step, which cannot select) or memory runs out; what was
// changed before stays changed.

#include "content/navigation/EntryTime.h"

#include <libxml/tree.h>

#include <string>

namespace navigation {

/// Merges the element children of `updateList` into `catalogList` by the attribute `keyName`:
/// an entry replaces its counterpart only when it is newer (its own ModificationTime, else
/// `defaultTime`, against the counterpart's, else 1970-01-01), a new entry is added; replaced
/// and new entries go to the end of the list and carry the update entry's time. Returns
/// whether anything changed.
bool MergeCodeList(xmlNodePtr catalogList, xmlNodePtr updateList, const std::string& keyName,
                   const EntryTime& defaultTime);

/// Merges the group and package nodes below `updateNode` into `catalogNode`, recursively:
/// groups match by title (duplicate catalogue groups folded first), packages by PackageCode;
/// a newer package node replaces its match in place; a node without a match is inserted in
/// order of its sorting key (else title), then title. Returns whether anything changed.
bool MergePackageTree(xmlNodePtr catalogNode, xmlNodePtr updateNode, const EntryTime& defaultTime);

/// Folds every node that `path` selects below `parent` into the first of them. Returns whether
/// there were two or more (and so anything changed).
bool MergeDuplicateNodes(xmlNodePtr parent, const std::string& path);

/// Compares two sort texts as the user's collation does, ignoring case: <0, 0 or >0.
int CompareSortText(const std::string& a, const std::string& b);

} // namespace navigation
