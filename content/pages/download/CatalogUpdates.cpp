/*
 * Decides which catalogue update files still have to be applied. The list reader yields file
 * names, CatalogUpdateStamp cuts the stamp out of a name, and IsNewCatalogUpdate compares it with
 * the recorded one. Stamps are compared as numbers, so "2004-10-1-1" ranks after "2004-5-12-3",
 * which a comparison of text would get wrong.
 */
#include "content/pages/download/CatalogUpdates.h"

#include "content/navigation/StoreDocuments.h"
#include "content/pages/download/ServiceList.h"
#include "content/schema/CNodeException.h"
#include "content/schema/NerbSchema.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <tuple>

namespace pages {

namespace {

/// Year, month, day and sequence of a stamp; fields that are not there stay 0.
struct Stamp {
  std::array<int, 4> fields{};
  /// A day of the calendar (no 30 February, a 29 February of leap years only), from 1970.
  bool HasDate() const {
    // Month and day are tested before the casts to unsigned, so a negative number does not reach
    // them.
    return fields[0] >= 1970 && fields[1] >= 1 && fields[2] >= 1 &&
           std::chrono::year_month_day(std::chrono::year(fields[0]), std::chrono::month(static_cast<unsigned>(fields[1])),
                                       std::chrono::day(static_cast<unsigned>(fields[2])))
               .ok();
  }
  // Ties references to the fields, so the Stamp must outlive the result; tuples compare year
  // first, then month, then day.
  auto Date() const { return std::tie(fields[0], fields[1], fields[2]); }
};

// Copies the view because sscanf needs a terminating null. Reading stops at the first part that
// does not match: "0" leaves all four fields 0, and so has no date.
Stamp ReadStamp(std::string_view text) {
  Stamp stamp;
  const std::string copy(text);
  std::sscanf(copy.c_str(), "%d-%d-%d-%d", &stamp.fields[0], &stamp.fields[1], &stamp.fields[2], &stamp.fields[3]);
  return stamp;
}

} // namespace

std::optional<std::string> CatalogUpdateStamp(std::string_view fileName) {
  constexpr std::string_view kPrefix = "PCUpdate";
  const std::size_t at = fileName.find(kPrefix);
  if (at == std::string_view::npos) return std::nullopt;
  const std::string_view rest = fileName.substr(at + kPrefix.size());
  // The last dot ends the stamp, so earlier dots would stay part of it.
  const std::size_t dot = rest.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  return std::string(rest.substr(0, dot));
}

bool IsNewCatalogUpdate(std::string_view stamp, std::string_view stored) {
  const Stamp update = ReadStamp(stamp);
  const Stamp last = ReadStamp(stored);
  if (stored.empty() || !last.HasDate()) return true;
  // An update without a date of its own counts as older than any that has one.
  if (!update.HasDate() || update.Date() < last.Date()) return false;
  // Within one day only an equal sequence is refused: after "2004-5-12-3", "2004-5-12-2" still
  // passes.
  return !(update.Date() == last.Date() && update.fields[3] == last.fields[3]);
}

std::optional<std::vector<std::string>> ReadCatalogUpdateList(const std::string& bytes) {
  const schema::XmlDocumentPtr document = navigation::ParseOrNull(bytes, "catalog-update-list.xml");
  if (!document) return std::nullopt;
  std::vector<std::string> names;
  // A document of another kind gives an empty list, unlike bytes that do not parse, which give
  // none.
  if (!IsServiceList(*document, "PackageCatalogUpdateList")) return names;
  try {
    const schema::CPackageCatalogUpdateListType list(document);
    for (int i = 0; i < list.GetPackageCatalogUpdateCount(); ++i) {
      const schema::CPackageCatalogUpdateType update = list.GetPackageCatalogUpdateAt(i);
      if (update.HasFileName()) names.push_back(update.GetFileName().ToString());
    }
  } catch (const schema::CNodeException&) {
    // A schema error anywhere discards the names already collected, so callers do not get half a
    // list.
    return std::nullopt;
  }
  return names;
}

} // namespace pages
