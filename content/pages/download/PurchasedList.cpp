/*
 * Parses the server's bytes, walks the package elements through the schema classes and filters
 * them with the caller's callbacks. The result has three forms: no value for bytes that do not
 * parse or a node that cannot be read, an empty list for another kind of document or when nothing
 * is to be offered, otherwise the entries.
 */
#include "content/pages/download/PurchasedList.h"

#include "content/pages/download/PackageCode.h"
#include "content/navigation/StoreDocuments.h"
#include "content/pages/download/ServiceList.h"
#include "content/schema/CNodeException.h"
#include "content/schema/NerbSchema.h"

namespace pages {

namespace {

using schema::CPurchasedPackageType;

/// The text of the entry's attribute that `has` and `get` read, or none when it is missing.
std::optional<std::string> Attribute(const CPurchasedPackageType& package, bool (CPurchasedPackageType::*has)() const,
                                     schema::CStringValue (CPurchasedPackageType::*get)() const) {
  if (!(package.*has)()) return std::nullopt;
  return (package.*get)().ToString();
}

} // namespace

std::optional<std::vector<PurchasedEntry>> ReadPurchasedList(const std::string& bytes,
                                                             const PurchasedListChecks& checks) {
  const schema::XmlDocumentPtr document = navigation::ParseOrNull(bytes, "purchased-list.xml");
  if (!document) return std::nullopt;
  std::vector<PurchasedEntry> entries;
  if (!IsServiceList(*document, "PurchasedPackageList")) return entries;
  try {
    const schema::CPurchasedPackageListType list(document);
    for (int i = 0; i < list.GetPurchasedPackageCount(); ++i) {
      const CPurchasedPackageType package = list.GetPurchasedPackageAt(i);
      const std::string code =
          Attribute(package, &CPurchasedPackageType::HasPackageCode, &CPurchasedPackageType::GetPackageCode).value_or("");
      const auto time =
          Attribute(package, &CPurchasedPackageType::HasModificationTime, &CPurchasedPackageType::GetModificationTime);
      // A missing attribute differs from "0" as well, so only an explicit "0" turns the entry down
      // here.
      const bool wanted = Attribute(package, &CPurchasedPackageType::HasDownload, &CPurchasedPackageType::GetDownload) !=
                          std::optional<std::string>("0");
      // The time is tested before it is dereferenced, and a code reaches the callbacks only after
      // passing the code check.
      if (!wanted || !time || !IsPackageCode(code) || !checks.isUpdateNeeded(code, *time)) continue;
      if (checks.isPublicDomain(code)) continue;
      const auto listed = Attribute(package, &CPurchasedPackageType::HasTitle, &CPurchasedPackageType::GetTitle);
      std::string title = listed ? *listed : checks.titleOf(code);
      if (title.empty()) title = kUnknownTitle;
      entries.push_back({code, std::move(title)});
    }
  } catch (const schema::CNodeException&) {
    // Entries gathered before the failure are dropped, so a caller never gets half a list.
    return std::nullopt;
  }
  return entries;
}

} // namespace pages
