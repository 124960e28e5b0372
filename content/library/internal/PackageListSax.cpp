/*
 * Feeds a whole XML text to libxml2's push parser as one final chunk and turns each element start
 * into a CPackageList::StartElement call. SaxState travels through the parser as the user pointer
 * and carries the list and a failure flag. Elements reach the list while parsing runs, so a false
 * result can come after some were already delivered.
 */
#include "content/library/internal/PackageListSax.h"

#include "content/library/CPackageList.h"
#include "content/library/LibraryText.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <climits>
#include <exception>
#include <memory>

namespace library::internal {

namespace {

struct SaxState {
  CPackageList& list;
  bool failed = false;
};

std::u16string Utf16Between(const xmlChar* begin, const xmlChar* end) {
  return Utf16(std::string_view(reinterpret_cast<const char*>(begin),
                                static_cast<std::size_t>(end - begin)));
}

void OnStartElement(void* context, const xmlChar* localName, const xmlChar*, const xmlChar*, int,
                    const xmlChar**, int attributeCount, int, const xmlChar** attributes) {
  auto& state = *static_cast<SaxState*>(context);
  // An exception must not unwind through the parser's C frames, so it is kept as a flag that
  // ParsePackageListXml checks at the end.
  try {
    std::vector<std::pair<std::u16string, std::u16string>> pairs;
    for (int i = 0; i < attributeCount; ++i) {
      // Five pointers per attribute: local name, prefix, URI, value start, value end.
      const xmlChar** attribute = attributes + 5 * i;
      const xmlChar* name = attribute[0];
      pairs.emplace_back(Utf16Between(name, name + xmlStrlen(name)), Utf16Between(attribute[3], attribute[4]));
    }
    const std::u16string name = Utf16Between(localName, localName + xmlStrlen(localName));
    state.list.StartElement(name, pairs);
  } catch (const std::exception&) {
    state.failed = true;
  }
}

void IgnoreError(void*, xmlErrorPtr) {}

struct ContextDeleter {
  void operator()(xmlParserCtxt* context) const {
    // xmlFreeParserCtxt does not free the document hanging on the context, so that goes first.
    if (context->myDoc != nullptr) {
      xmlFreeDoc(context->myDoc);
    }
    xmlFreeParserCtxt(context);
  }
};

} // namespace

bool ParsePackageListXml(const std::string& bytes, CPackageList& list) {
  // xmlParseChunk takes its length as an int; a larger size would not survive the cast below.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    return false;
  }
  xmlSAXHandler handler{};
  // Without this mark libxml2 ignores the namespace-aware element callback and the structured
  // error handler.
  handler.initialized = XML_SAX2_MAGIC;
  handler.startElementNs = &OnStartElement;
  handler.serror = &IgnoreError;
  SaxState state{list};
  std::unique_ptr<xmlParserCtxt, ContextDeleter> context(
      xmlCreatePushParserCtxt(&handler, &state, nullptr, 0, nullptr));
  if (!context) {
    return false;
  }
  xmlCtxtUseOptions(context.get(), XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  // The last argument, 1, ends the input, so a text that stops inside an element is an error.
  const int result = xmlParseChunk(context.get(), bytes.data(), static_cast<int>(bytes.size()), 1);
  return result == 0 && context->wellFormed && !state.failed;
}

} // namespace library::internal
