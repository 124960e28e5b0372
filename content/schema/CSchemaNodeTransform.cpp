// CSchemaNode::Transform: the XSLT side of the node runtime.
#include "content/schema/CSchemaNode.h"

#include "content/schema/CNodeException.h"
#include "content/schema/DomError.h"
#include "content/schema/internal/SafeParse.h"

#include <libxslt/documents.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string_view>

namespace schema {
namespace {

// Loads the documents a stylesheet imports or opens with document(): local files only, parsed
// with the binding's safe options.
xmlDocPtr LoadLocalDocument(const xmlChar* uri, xmlDictPtr, int, void*, xsltLoadType) {
  std::string_view path(reinterpret_cast<const char*>(uri));
  if (path.substr(0, 7) == "file://") {
    path.remove_prefix(7);
  } else if (path.find("://") != std::string_view::npos) {
    return nullptr;
  }
  try {
    const std::string file(path);
    return internal::ParseBytes(internal::ReadFileBytes(file), file);
  } catch (const CNodeException&) {
    // Null is how a loader tells libxslt that a document could not be loaded; the exception must
    // not unwind through the library's C frames.
    return nullptr;
  }
}

// The initialiser runs once and also installs the loader for the whole process. Transform calls
// this before it parses a stylesheet, because xsl:import already loads documents during that
// parse.
xsltSecurityPrefsPtr Security() {
  static xsltSecurityPrefsPtr prefs = [] {
    xsltSetLoaderFunc(LoadLocalDocument);
    xsltSecurityPrefsPtr made = xsltNewSecurityPrefs();
    // Reading local files is not among the forbidden operations, so document() can still open
    // them.
    xsltSetSecurityPrefs(made, XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
    xsltSetSecurityPrefs(made, XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
    xsltSetSecurityPrefs(made, XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
    xsltSetSecurityPrefs(made, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
    return made;
  }();
  return prefs;
}

struct StylesheetDeleter {
  void operator()(xsltStylesheetPtr style) const { xsltFreeStylesheet(style); }
};
struct DocDeleter {
  void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
};

// Collects libxslt's first message instead of letting it print.
void CollectTransformError(void* context, const char* format, ...) {
  auto* first = static_cast<std::string*>(context);
  // Once a message is stored, later ones are dropped. Text beyond 511 characters is cut.
  if (first->empty()) {
    va_list args;
    va_start(args, format);
    char buffer[512];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    *first = buffer;
    while (!first->empty() && (first->back() == '\n' || first->back() == ' ')) {
      first->pop_back();
    }
  }
}

} // namespace

std::string CSchemaNode::Transform(const std::string& stylesheetPath) const {
  xmlNodePtr node = RequireNode();
  xsltSecurityPrefsPtr prefs = Security();
  xmlDocPtr styleDoc = internal::ParseBytes(internal::ReadFileBytes(stylesheetPath), stylesheetPath);
  std::string reason;
  // This handler is global to libxslt and points at the local `reason`, so every exit from here on
  // resets it first; otherwise it would keep a dangling pointer.
  xsltSetGenericErrorFunc(&reason, CollectTransformError);
  std::unique_ptr<xsltStylesheet, StylesheetDeleter> style(xsltParseStylesheetDoc(styleDoc));
  if (!style) {
    // A successful parse hands `styleDoc` to the stylesheet, which frees it. After a failure it
    // still belongs to this function.
    xmlFreeDoc(styleDoc);
    xsltSetGenericErrorFunc(nullptr, nullptr);
    throw CNodeException(0, reason.empty() ? "The stylesheet is not valid XSLT" : reason);
  }
  // The transform works on a document of its own: the node itself when it is the document
  // element, else a copy of its subtree.
  std::unique_ptr<xmlDoc, DocDeleter> copy;
  xmlDocPtr input = node->doc;
  if (xmlDocGetRootElement(node->doc) != node) {
    copy.reset(xmlNewDoc(BAD_CAST "1.0"));
    xmlNodePtr root = copy ? xmlDocCopyNode(node, copy.get(), 1) : nullptr;
    // Covers both a failed document and a failed copy of the subtree.
    if (root == nullptr) {
      xsltSetGenericErrorFunc(nullptr, nullptr);
      throw DomError(E_OUTOFMEMORY, "cannot copy the node for the transform");
    }
    xmlDocSetRootElement(copy.get(), root);
    input = copy.get();
  }
  xsltTransformContextPtr transform = xsltNewTransformContext(style.get(), input);
  if (transform == nullptr) {
    xsltSetGenericErrorFunc(nullptr, nullptr);
    throw DomError(E_OUTOFMEMORY, "cannot start the transform");
  }
  xsltSetCtxtSecurityPrefs(prefs, transform);
  // Runtime errors go to this context's own handler, which shares `reason` with the parse.
  xsltSetTransformErrorFunc(transform, &reason, CollectTransformError);
  std::unique_ptr<xmlDoc, DocDeleter> result(
      xsltApplyStylesheetUser(style.get(), input, nullptr, nullptr, nullptr, transform));
  // A result tree can exist although the transform stopped, for example after xsl:message with
  // terminate="yes", so the state counts too. It must be read before the context is freed.
  const bool failed = !result || transform->state != XSLT_STATE_OK;
  xsltFreeTransformContext(transform);
  xsltSetGenericErrorFunc(nullptr, nullptr);
  if (failed) {
    throw CNodeException(0, reason.empty() ? "The transform failed" : reason);
  }
  xmlChar* text = nullptr;
  int length = 0;
  // The stylesheet is passed again because its xsl:output settings decide the method and encoding
  // of the text.
  if (xsltSaveResultToString(&text, &length, result.get(), style.get()) != 0) {
    throw DomError(E_OUTOFMEMORY, "cannot write the transform's output");
  }
  // An empty result may leave `text` null, which gives an empty string.
  std::string output = text != nullptr ? std::string(reinterpret_cast<const char*>(text),
                                                     static_cast<std::size_t>(length))
                                       : std::string();
  xmlFree(text);
  return output;
}

} // namespace schema
