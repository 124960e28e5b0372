#include "content/catalog/internal/CatalogXml.h"

#include "content/schema/CNodeException.h"
#include "content/schema/DomError.h"
#include "content/store/DataFiles.h"

#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <cstring>
#include <memory>

namespace catalog::internal {
namespace {

// Every document begins like the store's first files: version 1.0, the root's Version
// attribute and the Nerb and xsi prefixes declared on it.
#define ZOLM_CATALOG_ROOT_ATTRIBUTES                                                           \
  " Version=\"1.0\" xmlns:Nerb=\"urn:schemas-corvane:nerb\""                                   \
  " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""

constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

const char* InitialText(InitialDocument kind) {
  switch (kind) {
  case InitialDocument::EmptyCatalog:
    return "<Nerb:PackageCatalog" ZOLM_CATALOG_ROOT_ATTRIBUTES "/>";
  case InitialDocument::InitialTree:
    return "<Nerb:PackageCatalog" ZOLM_CATALOG_ROOT_ATTRIBUTES ">\n"
           "<Nerb:PackageTree ModificationTime=\"2003-01-24T10:21:35.000\">\n"
           "<Nerb:Title>Tunelark World</Nerb:Title>\n</Nerb:PackageTree>\n"
           "</Nerb:PackageCatalog>";
  case InitialDocument::EmptyPackageList:
    return "<Nerb:PackageList" ZOLM_CATALOG_ROOT_ATTRIBUTES "/>";
  case InitialDocument::EmptySummaryList:
    return "<Nerb:PackageSummaryList" ZOLM_CATALOG_ROOT_ATTRIBUTES "/>";
  }
  return "";
}

#undef ZOLM_CATALOG_ROOT_ATTRIBUTES

struct XPathContextFree {
  void operator()(xmlXPathContextPtr context) const { xmlXPathFreeContext(context); }
};
struct XPathObjectFree {
  void operator()(xmlXPathObjectPtr object) const { xmlXPathFreeObject(object); }
};

/// Whether an attribute's name is "GUID", told inline: a lookup asks it of every child.
bool IsGuidName(const xmlChar* name) {
  return name[0] == 'G' && name[1] == 'U' && name[2] == 'I' && name[3] == 'D' && name[4] == '\0';
}

/// The value of the first attribute (no namespace) of `element` whose name `isName` takes, as
/// the text it holds in place, as the parser leaves a value without entity references: no copy
/// is made. Null when there is none or its value is made of several nodes (Attribute then
/// reads it).
template <typename IsName>
const char* ValueInPlace(const xmlNode* element, IsName isName) {
  for (const xmlAttr* attribute = element->properties; attribute != nullptr; attribute = attribute->next) {
    if (attribute->ns != nullptr || !isName(attribute->name)) {
      continue;
    }
    const xmlNode* text = attribute->children;
    if (text != nullptr && text->next == nullptr && text->type == XML_TEXT_NODE && text->content != nullptr) {
      return reinterpret_cast<const char*>(text->content);
    }
    return nullptr;
  }
  return nullptr;
}

/// Whether the GUID attribute (in no namespace) of `element` is `guid`. A lookup compares
/// every child of a file this way, so a value held as one text node, as the parser leaves it,
/// is compared in place, up to its first differing byte; only a value of several nodes (entity
/// references) is copied.
bool HasGuid(const xmlNode* element, const std::string& guid) {
  if (const char* text = ValueInPlace(element, IsGuidName)) {
    return std::strcmp(guid.c_str(), text) == 0;
  }
  const auto value = Attribute(element, "GUID");
  return value && *value == guid;
}

} // namespace

std::optional<std::string_view> AttributeText(const xmlNode* element, const char* name,
                                              std::optional<std::string>& copied) {
  const char* inPlace =
      ValueInPlace(element, [name](const xmlChar* attribute) { return xmlStrEqual(attribute, BAD_CAST name) != 0; });
  if (inPlace != nullptr) {
    return std::string_view(inPlace);
  }
  if (!(copied = Attribute(element, name))) {
    return std::nullopt;
  }
  return std::string_view(*copied);
}

schema::XmlDocumentPtr NewDocument(InitialDocument kind) {
  try {
    return schema::XmlDocument::Parse(std::string(kDeclaration) + InitialText(kind), "initial",
                                      schema::XmlDocument::NodeStrings::Interned);
  } catch (const schema::CNodeException& error) {
    throw schema::DomError(E_OUTOFMEMORY, "cannot create a document: " + error.GetMessage());
  }
}

schema::XmlDocumentPtr LoadDocument(IStream* stream, const std::string& name) {
  const auto read = [&](char* into, std::size_t size) {
    ULONG got = 0;
    const HRESULT hr = stream->Read(into, static_cast<ULONG>(size), &got);
    if (FAILED(hr)) {
      throw schema::DomError(hr, name + ": cannot read the stream");
    }
    return static_cast<std::size_t>(got);
  };
  // Straight into the text in one read when the stream tells its size; whatever a stream
  // holds beyond what it told, or all of one that tells nothing, is read on in pieces until a
  // read gets none.
  std::string bytes;
  STATSTG stat;
  if (SUCCEEDED(stream->Stat(&stat, STATFLAG_NONAME)) && stat.cbSize > 0 && stat.cbSize < (1ull << 31)) {
    bytes.resize(static_cast<std::size_t>(stat.cbSize));
    bytes.resize(read(bytes.data(), bytes.size()));
  }
  char piece[65536];
  while (const std::size_t got = read(piece, sizeof piece)) {
    bytes.append(piece, got);
  }
  return schema::XmlDocument::Parse(bytes, name, schema::XmlDocument::NodeStrings::Interned);
}

HRESULT SaveDocument(const schema::XmlDocument& document, IStream** stream) {
  const std::string text = document.Serialize();
  return store::BytesToStream(
      std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), stream);
}

store::DataFileMaker DocumentText(schema::XmlDocumentPtr document) {
  return [document = std::move(document)](std::vector<std::uint8_t>& bytes) -> HRESULT {
    try {
      const std::string text = document->Serialize();
      bytes.assign(text.begin(), text.end());
      return S_OK;
    } catch (const schema::DomError& error) {
      return error.Error();
    }
  };
}

std::vector<xmlNodePtr> Select(const schema::XmlDocument& document, const char* path) {
  std::unique_ptr<xmlXPathContext, XPathContextFree> context(xmlXPathNewContext(document.Get()));
  if (!context || xmlXPathRegisterNs(context.get(), BAD_CAST "Nerb", BAD_CAST kNerb) != 0) {
    throw schema::DomError(E_OUTOFMEMORY, "cannot make an XPath context");
  }
  std::unique_ptr<xmlXPathObject, XPathObjectFree> result(
      xmlXPathEvalExpression(BAD_CAST path, context.get()));
  if (!result) {
    throw schema::DomError(E_FAIL, std::string("XPath cannot select ") + path);
  }
  std::vector<xmlNodePtr> nodes;
  if (result->type == XPATH_NODESET && result->nodesetval != nullptr) {
    nodes.assign(result->nodesetval->nodeTab,
                 result->nodesetval->nodeTab + result->nodesetval->nodeNr);
  }
  return nodes;
}

bool IsNerbElement(const xmlNode* node, std::string_view localName) {
  return node != nullptr && node->type == XML_ELEMENT_NODE && node->ns != nullptr &&
         node->ns->href != nullptr &&
         std::strcmp(reinterpret_cast<const char*>(node->ns->href), kNerb) == 0 &&
         localName == reinterpret_cast<const char*>(node->name);
}

xmlNodePtr NerbRoot(const schema::XmlDocument& document, std::string_view localName) {
  xmlNodePtr root = xmlDocGetRootElement(document.Get());
  return IsNerbElement(root, localName) ? root : nullptr;
}

xmlNodePtr FirstChildNamed(const xmlNode* parent, const xmlChar* ns, const xmlChar* localName) {
  for (xmlNodePtr child = parent->children; child != nullptr; child = child->next) {
    if (child->type != XML_ELEMENT_NODE || !xmlStrEqual(child->name, localName)) {
      continue;
    }
    const xmlChar* childNs = child->ns != nullptr ? child->ns->href : nullptr;
    if ((ns == nullptr && childNs == nullptr) ||
        (ns != nullptr && childNs != nullptr && xmlStrEqual(ns, childNs))) {
      return child;
    }
  }
  return nullptr;
}

xmlNodePtr ChildWithGuid(const xmlNode* parent, std::string_view localName, const std::string& guid,
                         const xmlNode* after) {
  // The GUID first: it tells the children of a file apart, their names and namespace do not.
  const auto matches = [&](const xmlNode* child) {
    return child->type == XML_ELEMENT_NODE && HasGuid(child, guid) && IsNerbElement(child, localName);
  };
  const xmlNode* start = after != nullptr && after->parent == parent ? after->next : nullptr;
  for (xmlNodePtr child = const_cast<xmlNode*>(start); child != nullptr; child = child->next) {
    if (matches(child)) {
      return child;
    }
  }
  // From the first child up to where the search above began.
  for (xmlNodePtr child = parent->children; child != nullptr && child != start; child = child->next) {
    if (matches(child)) {
      return child;
    }
  }
  return nullptr;
}

std::optional<std::string> Attribute(const xmlNode* element, const char* name) {
  xmlChar* value = xmlGetNoNsProp(element, BAD_CAST name);
  if (value == nullptr) {
    return std::nullopt;
  }
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

xmlNodePtr CopyInto(const xmlNode* element, schema::XmlDocument& target) {
  xmlNodePtr copy = xmlDocCopyNode(const_cast<xmlNodePtr>(element), target.Get(), 1);
  if (copy == nullptr) {
    throw schema::DomError(E_OUTOFMEMORY, "cannot copy an element");
  }
  return copy;
}

void Detach(schema::XmlDocument& document, xmlNodePtr node) {
  xmlUnlinkNode(node);
  document.KeepOrphan(node);
}

} // namespace catalog::internal
