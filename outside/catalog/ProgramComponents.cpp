/*
 * Merges the shipped component list into the one the catalogue store keeps. Declare parses the
 * shipped file, creates missing configurations, copies the store's list, appends the components
 * whose GUID it lacks, and writes the result back only if something was added. The merged copy is
 * made inside the shipped document, which therefore has to live until the copy is freed.
 */
#include "outside/catalog/ProgramComponents.h"

#include "content/catalog/IListreader.h"
#include "content/navigation/BstrText.h"
#include "content/schema/IXmlNode.h"
#include "content/schema/XPathSelect.h"
#include "platform/com/Border.h"
#include "platform/com/ComRuntime.h"
#include "platform/storage/AtomicFile.h"
#include "platform/sys/ModulePath.h"
#include "shared/settings/FileLocations.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <set>
#include <string_view>

namespace outside {

namespace {

constexpr char kConfiguration[] = R"(<Nerb:ComponentConfiguration xmlns:Nerb="urn:schemas-corvane:nerb"/>)";

// A missing attribute reads as empty text, the same as an empty one. The string libxml2 returns
// belongs to the caller and is freed here.
std::string Attribute(xmlNodePtr node, const char* name) {
  xmlChar* value = xmlGetProp(node, BAD_CAST name);
  std::string text = value ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return text;
}

std::string Upper(std::string text) {
  // The character goes through unsigned char because toupper is undefined for negative values
  // other than EOF.
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

std::vector<xmlNodePtr> Components(xmlNodePtr list) { return schema::SelectNodes(list, "Nerb:Component"); }

/// Gives the component `code` names an empty configuration when the PML folder has none for
/// it; a code that could name another folder's file gets none.
void EnsureConfiguration(const std::string& code) {
  if (code.empty() || code.find_first_of("/\\") != std::string::npos || code.starts_with('.')) return;
  // Folder and code are joined as plain text, so the folder must end in a separator; code "Abc"
  // gives "AbcPML.xml" in it.
  const std::filesystem::path path = settings::GetPMLFolder() + code + "PML.xml";
  std::error_code error;
  // When the check itself fails, the file may exist, so nothing is written over it.
  if (std::filesystem::exists(path, error) || error) return;
  std::filesystem::create_directories(path.parent_path(), error);
  const std::string_view bytes(kConfiguration);
  storage::ReplaceFileContent(path, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

HRESULT Declare(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  if (FAILED(storage::ReadFileContent(path, bytes))) return E_FAIL;
  const schema::XmlDocumentPtr shipped = schema::XmlDocument::Parse(std::string(bytes.begin(), bytes.end()), path);
  const xmlNodePtr ours =
      schema::SelectSingleNode(xmlDocGetRootElement(shipped->Get()), "/Nerb:PackageCatalog/Nerb:ComponentList");
  if (!ours) return E_FAIL;
  // Done for all shipped components before the store is opened, so one the store already lists
  // gets its missing configuration too.
  for (xmlNodePtr component : Components(ours)) EnsureConfiguration(Attribute(component, "ComponentCode"));

  com::ComPtr<IListreader> store;
  if (FAILED(com::CreateInstance(catalog::kClsidCatalogParser, store, CLSCTX_INPROC_SERVER)) || !store) return E_FAIL;
  com::ComPtr<IUnknown> listed;
  com::ComPtr<schema::IXmlNode> list;
  if (FAILED(store->GetTopLevelChild(navigation::OwnedBstr("Nerb:ComponentList").Get(), listed.Put())) ||
      !listed || FAILED(listed.As(list)))
    list = nullptr;

  // The list the store keeps, copied, with ours that it lacks after its own.
  std::set<std::string> known;
  xmlNodePtr merged = nullptr;
  if (list) {
    // The lock is held while the store's live tree is copied and searched; later steps work on the
    // copy.
    std::lock_guard lock(list->GetLock());
    merged = xmlDocCopyNode(list->GetNode(), shipped->Get(), 1);
    if (merged)
      for (xmlNodePtr component : Components(merged)) known.insert(Upper(Attribute(component, "GUID")));
  } else {
    // Mode 2 copies the element with its attributes and namespaces but no children, so the loop
    // below adds all the shipped components.
    merged = xmlDocCopyNode(ours, shipped->Get(), 2);
  }
  if (!merged) return E_OUTOFMEMORY;
  // The copy is not linked into the shipped document's tree, so freeing the document would not
  // free it. Declared after `shipped`, it is destroyed first.
  const std::unique_ptr<xmlNode, decltype(&xmlFreeNode)> owned(merged, &xmlFreeNode);
  bool added = false;
  for (xmlNodePtr component : Components(ours)) {
    // With A and B in the store and B and C shipped, only C is appended, giving A, B, C. Upper
    // case on both sides makes "{ab}" match "{AB}".
    if (known.contains(Upper(Attribute(component, "GUID")))) continue;
    xmlAddChild(merged, xmlDocCopyNode(component, shipped->Get(), 1));
    added = true;
  }
  if (!added) return S_OK;
  if (const HRESULT hr = store->WriteNode(schema::MakeXmlNode(shipped, merged).Get()); FAILED(hr)) return hr;
  return store->FlushFileChanges();
}

} // namespace

std::string ProgramComponentsPath() {
  const std::filesystem::path module = sys::ModulePathOf(reinterpret_cast<const void*>(&ProgramComponentsPath));
  return (module.parent_path() / "Catalog" / "ProgramComponents.xml").string();
}

HRESULT DeclareProgramComponents(const std::string& path) {
  return com::CallAtBorder([&] { return Declare(path); });
}

} // namespace outside
