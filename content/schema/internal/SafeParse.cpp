#include "content/schema/internal/SafeParse.h"

#include "content/schema/CNodeException.h"
#include "content/schema/DomError.h"
#include "platform/storage/AtomicFile.h"

#include <libxml/parser.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

namespace schema::internal {
namespace {

// The parser's errors go to the FirstError that the context carries instead of stderr.
void CollectParseError(void* data, xmlErrorPtr error) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(data);
  static_cast<FirstError*>(ctxt->_private)->Take(error);
}

struct ParserContextDeleter {
  void operator()(xmlParserCtxtPtr ctxt) const { xmlFreeParserCtxt(ctxt); }
};

std::string SystemError(const std::string& path) { return path + ": " + std::strerror(errno); }

} // namespace

void FirstError::Take(const xmlError* error) {
  if (error == nullptr || error->level < XML_ERR_ERROR || !message.empty() ||
      error->message == nullptr) {
    return;
  }
  message = error->message;
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
    message.pop_back();
  }
}

xmlDocPtr ParseBytes(const std::string& bytes, const std::string& url, bool interned) {
  if (bytes.empty()) {
    throw CNodeException(0, "Document is empty");
  }
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    throw CNodeException(0, "Document is too large");
  }
  std::unique_ptr<xmlParserCtxt, ParserContextDeleter> ctxt(xmlNewParserCtxt());
  if (!ctxt) {
    throw DomError(E_OUTOFMEMORY, "cannot create an XML parser");
  }
  FirstError errors;
  ctxt->_private = &errors;
  ctxt->sax->serror = CollectParseError;
  // No NOENT (entities are never substituted, external ones never fetched), no DTDLOAD, no
  // network. Without a dictionary nodes can be linked into other documents freely; with the
  // parser's own one (which the document keeps) names and short texts are interned there, and
  // texts shorter than two pointers are held inside their nodes.
  const int options = XML_PARSE_NONET | XML_PARSE_NOWARNING |
                      (interned ? XML_PARSE_COMPACT : XML_PARSE_NODICT);
  xmlDocPtr doc = xmlCtxtReadMemory(ctxt.get(), bytes.data(), static_cast<int>(bytes.size()),
                                    url.c_str(), nullptr, options);
  if (doc != nullptr && (!ctxt->wellFormed || !ctxt->nsWellFormed)) {
    xmlFreeDoc(doc);
    doc = nullptr;
  }
  if (doc == nullptr) {
    throw CNodeException(0, errors.message.empty() ? "Document is not well-formed" : errors.message);
  }
  if (xmlDocGetRootElement(doc) == nullptr) {
    xmlFreeDoc(doc);
    throw CNodeException(0, "Document is empty");
  }
  // A document type declaration is refused whole: the entity references it would leave in the
  // tree mean nothing once a node is copied into another document without it.
  if (doc->intSubset != nullptr || doc->extSubset != nullptr) {
    xmlFreeDoc(doc);
    throw CNodeException(0, kDocumentTypeRefused);
  }
  return doc;
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw CNodeException(0, SystemError(path));
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) {
    throw CNodeException(0, SystemError(path));
  }
  return bytes.str();
}

void WriteFileAtomically(const std::string& path, const std::string& bytes) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const HRESULT hr = storage::ReplaceFileContent(path, std::span(data, bytes.size()));
  if (FAILED(hr)) {
    throw DomError(STG_E_WRITEFAULT, SystemError(path));
  }
}

} // namespace schema::internal
