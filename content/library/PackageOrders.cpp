/*
 * Decides which of two packages goes first, for each sort order a result list can have. OrderFor
 * turns the sort number into a function, which reads its keys from both packages, compares them
 * and falls back to GuidBefore when they are equal. Keys are read again through the interfaces on
 * each comparison, and nothing is cached between calls.
 */
#include "content/library/PackageOrders.h"

#include "content/library/OwnedBstr.h"
#include "content/library/PackageTexts.h"

#include <optional>
#include <string>

namespace library {

namespace {

// Strict in both directions: equal texts give false, so neither goes before the other.
bool Ordered(const std::u16string& x, const std::u16string& y, bool ascending) {
  return ascending ? x < y : y < x;
}

/// A string getter's text, or none when the call fails.
template <class Getter>
std::optional<std::u16string> ReadText(Getter&& getter) {
  // The OwnedBstr frees whatever the getter stored, on the failure path too; the returned text is
  // a separate copy.
  OwnedBstr text;
  if (FAILED(getter(text.Put()))) {
    return std::nullopt;
  }
  return text.Text();
}

/// A flag getter's value, or none when the call fails.
std::optional<LONG> ReadBook(ILibraryPackage* package) {
  LONG book = FALSE;
  if (FAILED(package->IsBook(&book))) {
    return std::nullopt;
  }
  return book;
}

// The direction is already fixed by which of these functions OrderFor picked, so the third
// argument is ignored.
bool TitleAscending(ILibraryPackage* a, ILibraryPackage* b, bool) { return TitleBefore(a, b, true); }
bool TitleDescending(ILibraryPackage* a, ILibraryPackage* b, bool) { return TitleBefore(a, b, false); }
bool DefaultDescending(ILibraryPackage* a, ILibraryPackage* b, bool) {
  return !TitleBefore(a, b, false);
}
bool AuthorBefore(ILibraryPackage* a, ILibraryPackage* b, bool ascending) {
  return SortableNameBefore(a, b, ascending, false);
}
bool ArtistBefore(ILibraryPackage* a, ILibraryPackage* b, bool ascending) {
  return SortableNameBefore(a, b, ascending, true);
}

} // namespace

PackageOrder OrderFor(LONG sortOrder, bool ascending) {
  switch (sortOrder) {
    case 1: return ascending ? &TitleAscending : &TitleDescending;
    case 2: return &AuthorBefore;
    case 3: return &ArtistBefore;
    case 4: return &PersonBefore;
    case 5: return &InstrumentBefore;
    default: return ascending ? &TitleAscending : &DefaultDescending;
  }
}

bool GuidBefore(ILibraryPackage* a, ILibraryPackage* b, bool ascending) {
  const auto guidA = ReadText([&](BSTR* out) { return a->GetGUID(out); });
  const auto guidB = ReadText([&](BSTR* out) { return b->GetGUID(out); });
  return guidA && guidB && Ordered(*guidA, *guidB, ascending);
}

// An unreadable title or code makes the answer false for songs too, since both codes are read
// before the kind is known. An unreadable book flag only rules out the chapter comparison.
bool TitleBefore(ILibraryPackage* a, ILibraryPackage* b, bool ascending) {
  const auto titleA = ReadText([&](BSTR* out) { return a->GetPackageTitleAppendFormat(out); });
  const auto titleB = ReadText([&](BSTR* out) { return b->GetPackageTitleAppendFormat(out); });
  const std::optional<LONG> bookA = ReadBook(a);
  const std::optional<LONG> bookB = ReadBook(b);
  const auto codeA = ReadText([&](BSTR* out) { return a->GetPackageCode(out); });
  const auto codeB = ReadText([&](BSTR* out) { return b->GetPackageCode(out); });
  if (!titleA || !titleB || !codeA || !codeB) {
    return false;
  }
  // An empty optional never equals 1, so both flags must have been read and be exactly 1 before
  // the book keys count.
  if (bookA == 1 && bookB == 1 && BookKeyFromPackageCode(*codeA) == BookKeyFromPackageCode(*codeB)) {
    // Chapters of one book keep their book's order whatever the direction.
    return *codeA != *codeB ? *codeA < *codeB : GuidBefore(a, b, ascending);
  }
  return *titleA != *titleB ? Ordered(*titleA, *titleB, ascending) : GuidBefore(a, b, ascending);
}

bool SortableNameBefore(ILibraryPackage* a, ILibraryPackage* b, bool ascending, bool byArtist) {
  auto name = [&](ILibraryPackage* package) {
    return ReadText([&](BSTR* out) {
      return byArtist ? package->GetSortableFirstArtistName(out)
                      : package->GetSortableFirstAuthorName(out);
    });
  };
  const auto nameA = name(a);
  const auto nameB = name(b);
  if (!nameA || !nameB) {
    return false;
  }
  if (nameA->empty() || nameB->empty()) {
    if (nameA->empty() && nameB->empty()) {
      return GuidBefore(a, b, ascending);
    }
    // Exactly one name is empty here, and its package goes first whatever the direction.
    return nameA->empty();
  }
  return *nameA != *nameB ? Ordered(*nameA, *nameB, ascending) : GuidBefore(a, b, ascending);
}

// Two packages of the same kind are compared by name, artist for songs and author for books. For a
// book a and a song b the answer is true when ascending and false when descending.
bool PersonBefore(ILibraryPackage* a, ILibraryPackage* b, bool ascending) {
  const std::optional<LONG> bookA = ReadBook(a);
  const std::optional<LONG> bookB = ReadBook(b);
  if (!bookA || !bookB) {
    return false;
  }
  if ((*bookA != 0) == (*bookB != 0)) {
    return SortableNameBefore(a, b, ascending, *bookA == 0);
  }
  return ascending ? *bookA != 0 : *bookA == 0;
}

// The joined texts are compared as a whole, so when ascending "Guitar" goes before "Guitar,Piano",
// being its prefix.
bool InstrumentBefore(ILibraryPackage* a, ILibraryPackage* b, bool ascending) {
  auto instruments = [](ILibraryPackage* package) -> std::optional<std::u16string> {
    VARIANT value{};
    if (FAILED(package->GetInstrument(&value))) {
      return std::nullopt;
    }
    std::u16string joined = JoinStringArray(value, u",");
    // The variant belongs to this call and is released once its strings have been joined into a
    // text of their own.
    VariantClear(&value);
    return joined;
  };
  const auto textA = instruments(a);
  const auto textB = instruments(b);
  if (!textA || !textB) {
    return false;
  }
  return *textA != *textB ? Ordered(*textA, *textB, ascending) : GuidBefore(a, b, ascending);
}

} // namespace library
