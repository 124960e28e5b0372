#pragma once
// The server's list of purchased packages ("/Nerb:PurchasedPackageList/Nerb:PurchasedPackage"
// elements with the attributes PackageCode, ModificationTime, Download and Title), turned into
// the packages to offer for download.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pages {

/// One purchased package offered for download.
struct PurchasedEntry {
  std::string code;
  std::string title;

  friend bool operator==(const PurchasedEntry&, const PurchasedEntry&) = default;
};

/// What the reader asks of the package bookkeeping.
struct PurchasedListChecks {
  /// Whether the installed copy of `code` is older than `modificationTime` (or missing).
  std::function<bool(const std::string& code, const std::string& modificationTime)> isUpdateNeeded;
  /// The catalogue's title of `code`; empty when it has none.
  std::function<std::string(const std::string& code)> titleOf;
  /// Whether `code` is a public-domain package (never offered).
  std::function<bool(const std::string& code)> isPublicDomain;
};

/// The title of an entry that neither the list nor the catalogue names.
inline constexpr char kUnknownTitle[] = "unknown!";

/// The entries to offer, in list order: an entry is offered when its Download attribute is not
/// "0", it has a ModificationTime and the installed copy needs that update, it is no
/// public-domain package and its code is a usable package code. An entry without Title takes
/// the catalogue's title, else kUnknownTitle. None when `bytes` are no well-formed document.
std::optional<std::vector<PurchasedEntry>> ReadPurchasedList(const std::string& bytes,
                                                             const PurchasedListChecks& checks);

} // namespace pages
