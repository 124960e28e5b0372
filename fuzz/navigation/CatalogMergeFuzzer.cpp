// The catalogue merge over arbitrary documents: the input is split at the line "--8<--" into a
// catalogue and an update, whose code lists and package trees are merged.
#include "content/navigation/CatalogMerge.h"
#include "content/schema/XmlDocument.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = input.find("\n--8<--\n");
  if (cut == std::string::npos) return 0;
  try {
    const schema::XmlDocumentPtr catalog = schema::XmlDocument::Parse(input.substr(0, cut), "catalog.xml");
    const schema::XmlDocumentPtr update = schema::XmlDocument::Parse(input.substr(cut + 8), "update.xml");
    xmlNodePtr catalogRoot = xmlDocGetRootElement(catalog->Get());
    xmlNodePtr updateRoot = xmlDocGetRootElement(update->Get());
    if (catalogRoot == nullptr || updateRoot == nullptr) return 0;
    navigation::MergePackageTree(catalogRoot, updateRoot, navigation::kEpochTime);
    navigation::MergeCodeList(catalogRoot, updateRoot, "Code", navigation::kEpochTime);
    catalog->Serialize();
  } catch (...) {
    // Broken documents and keyless entries are refused; that is the expected outcome.
  }
  return 0;
}
