#pragma once
// The sort orders of package result lists. Each answers whether package a goes before package
// b, reading every key through the package interfaces; a key that cannot be read answers "not
// before". ordered(x, y) below is exact code-unit order when ascending, reversed otherwise.
// [any thread]

#include "content/library/ILibraryPackage.h"

namespace library {

/// Whether a goes before b in the direction `ascending`.
using PackageOrder = bool (*)(ILibraryPackage* a, ILibraryPackage* b, bool ascending);

/// The order of a sort order number: 1 title, 2 author, 3 artist, 4 person, 5 instrument; any
/// other value the default order, title ascending, whose descending variant is "not title
/// before" (the same order where every key can be read).
PackageOrder OrderFor(LONG sortOrder, bool ascending);

/// ordered(GUID a, GUID b).
bool GuidBefore(ILibraryPackage* a, ILibraryPackage* b, bool ascending);
/// By display title; two chapters of one book (same BookKeyFromPackageCode) by package code,
/// ascending in both directions; equal keys by GUID.
bool TitleBefore(ILibraryPackage* a, ILibraryPackage* b, bool ascending);
/// By sortable first author (or artist) name; packages without one come first.
bool SortableNameBefore(ILibraryPackage* a, ILibraryPackage* b, bool ascending, bool byArtist);
/// Books by author, songs by artist; books before songs when ascending, after when not.
bool PersonBefore(ILibraryPackage* a, ILibraryPackage* b, bool ascending);
/// By the instruments joined with ",".
bool InstrumentBefore(ILibraryPackage* a, ILibraryPackage* b, bool ascending);

} // namespace library
