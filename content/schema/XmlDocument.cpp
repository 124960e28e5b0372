/*
 * Ties a libxml2 tree to a counted C++ owner, from creation or parsing to serialising and freeing.
 * The constructor stores the owner in the tree's _private field, and Owning reads it back from any
 * node's doc pointer. Unlinked subtrees and links to other documents gather in two lists that are
 * released with the owner.
 */
#include "content/schema/XmlDocument.h"

#include "content/schema/DomError.h"
#include "content/schema/internal/SafeParse.h"

#include <libxml/xmlsave.h>

#include <algorithm>
#include <string_view>

namespace schema {
namespace {

bool StartsWithDeclaration(const std::string& bytes) {
  std::string_view text(bytes);
  // The UTF-8 byte order mark is skipped so that a declaration right behind it still counts.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") {
    text.remove_prefix(3);
  }
  return text.substr(0, 5) == "<?xml";
}

} // namespace

XmlDocument::XmlDocument(xmlDocPtr doc, bool hasDeclaration, bool builtHere)
    : m_doc(doc), m_hasDeclaration(hasDeclaration), m_builtHere(builtHere) {
  m_doc->_private = this;
}

XmlDocument::~XmlDocument() {
  // Orphans go before the document, because their names and texts may lie in the dictionary that
  // xmlFreeDoc releases.
  for (xmlNodePtr node : m_orphans) {
    if (node->type == XML_ATTRIBUTE_NODE) {
      xmlFreeProp(reinterpret_cast<xmlAttrPtr>(node));
    } else {
      xmlFreeNode(node);
    }
  }
  xmlFreeDoc(m_doc);
}

XmlDocumentPtr XmlDocument::CreateEmpty() {
  xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
  if (doc == nullptr) {
    throw DomError(E_OUTOFMEMORY, "cannot create an XML document");
  }
  // xmlFreeDoc frees this string, so it must be a copy from libxml2's allocator, not a literal.
  doc->encoding = xmlStrdup(BAD_CAST "UTF-8");
  return XmlDocumentPtr(new XmlDocument(doc, true, true));
}

XmlDocumentPtr XmlDocument::Parse(const std::string& bytes, const std::string& url, NodeStrings strings) {
  xmlDocPtr doc = internal::ParseBytes(bytes, url, strings == NodeStrings::Interned);
  return XmlDocumentPtr(new XmlDocument(doc, StartsWithDeclaration(bytes), false));
}

XmlDocument* XmlDocument::Owning(const xmlNode* node) {
  if (node == nullptr || node->doc == nullptr) {
    return nullptr;
  }
  return static_cast<XmlDocument*>(node->doc->_private);
}

void XmlDocument::KeepOrphan(xmlNodePtr node) {
  if (node != nullptr) {
    m_orphans.push_back(node);
  }
}

bool XmlDocument::Reaches(const XmlDocument* target) const {
  if (this == target) {
    return true;
  }
  // The recursion ends because KeepAlive lets no cycle form.
  return std::any_of(m_kept.begin(), m_kept.end(),
                     [target](const XmlDocumentPtr& kept) { return kept->Reaches(target); });
}

void XmlDocument::KeepAlive(const XmlDocumentPtr& other) {
  if (!other || other.get() == this) {
    return;
  }
  // If A keeps B and B keeps C, then C.KeepAlive(A) does nothing, since A reaches C already; a
  // closed ring of counted references would never be freed.
  if (std::find(m_kept.begin(), m_kept.end(), other) != m_kept.end() || other->Reaches(this)) {
    return;
  }
  m_kept.push_back(other);
}

std::string XmlDocument::Serialize() const {
  xmlBufferPtr buffer = xmlBufferCreate();
  if (buffer == nullptr) {
    throw DomError(E_OUTOFMEMORY, "cannot allocate an output buffer");
  }
  int options = 0;
  if (!m_hasDeclaration) {
    options |= XML_SAVE_NO_DECL;
  }
  if (m_builtHere) {
    options |= XML_SAVE_FORMAT;
  }
  const char* encoding =
      m_doc->encoding != nullptr ? reinterpret_cast<const char*>(m_doc->encoding) : "UTF-8";
  xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, encoding, options);
  if (save == nullptr) {
    xmlBufferFree(buffer);
    throw DomError(E_FAIL, "cannot serialise the document");
  }
  const long written = xmlSaveDoc(save, m_doc);
  // Closing flushes pending output, so the buffer is read only after it.
  xmlSaveClose(save);
  if (written < 0) {
    xmlBufferFree(buffer);
    throw DomError(E_FAIL, "cannot serialise the document");
  }
  std::string text(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                   static_cast<std::size_t>(xmlBufferLength(buffer)));
  xmlBufferFree(buffer);
  return text;
}

} // namespace schema
