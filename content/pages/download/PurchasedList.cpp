#include "content/pages/download/PurchasedList.h"

#include "content/pages/download/PackageCode.h"
#include "content/navigation/StoreDocuments.h"
#include "content/schema/XPathSelect.h"
#include "content/schema/XmlDocument.h"

#include <libxml/tree.h>

namespace pages {

namespace {

/// The attribute `name` of `element` (no namespace), or none.
std::optional<std::string> Attribute(xmlNodePtr element, const char* name) {
  xmlChar* value = xmlGetNoNsProp(element, BAD_CAST name);
  if (!value) return std::nullopt;
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

} // namespace

std::optional<std::vector<PurchasedEntry>> ReadPurchasedList(const std::string& bytes,
                                                             const PurchasedListChecks& checks) {
  const schema::XmlDocumentPtr document = navigation::ParseOrNull(bytes, "purchased-list.xml");
  if (!document) return std::nullopt;
  std::vector<PurchasedEntry> entries;
  for (xmlNodePtr node : schema::SelectNodes(reinterpret_cast<xmlNodePtr>(document->Get()),
                                             "/Nerb:PurchasedPackageList/Nerb:PurchasedPackage")) {
    const std::string code = Attribute(node, "PackageCode").value_or("");
    const auto time = Attribute(node, "ModificationTime");
    const bool wanted = Attribute(node, "Download") != std::optional<std::string>("0");
    if (!wanted || !time || !IsPackageCode(code) || !checks.isUpdateNeeded(code, *time)) continue;
    if (checks.isPublicDomain(code)) continue;
    const auto listed = Attribute(node, "Title");
    std::string title = listed ? *listed : checks.titleOf(code);
    if (title.empty()) title = kUnknownTitle;
    entries.push_back({code, std::move(title)});
  }
  return entries;
}

} // namespace pages
