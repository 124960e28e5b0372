/*
 * Evaluates an XPath expression against one node through libxml2 and hands back plain node
 * pointers. Each call makes its own context and result, which the two deleters free on every way
 * out, exceptions included. The single-node call runs the full selection and takes its front
 * entry.
 */
#include "content/schema/XPathSelect.h"

#include "content/schema/DomError.h"

#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <memory>

namespace schema {

namespace {

struct ContextFree {
  void operator()(xmlXPathContextPtr context) const { xmlXPathFreeContext(context); }
};
struct ObjectFree {
  void operator()(xmlXPathObjectPtr object) const { xmlXPathFreeObject(object); }
};

} // namespace

std::vector<xmlNodePtr> SelectNodes(xmlNodePtr context, const std::string& path) {
  if (context == nullptr || path.empty()) throw DomError(E_FAIL, "XPath cannot select \"" + path + "\"");
  std::unique_ptr<xmlXPathContext, ContextFree> xpath(xmlXPathNewContext(context->doc));
  if (!xpath ||
      xmlXPathRegisterNs(xpath.get(), BAD_CAST "Nerb", BAD_CAST "urn:schemas-corvane:nerb") != 0) {
    throw DomError(E_OUTOFMEMORY, "cannot make an XPath context");
  }
  // A new context has only the document, so a relative path needs its starting node set before
  // evaluation.
  xpath->node = context;
  std::unique_ptr<xmlXPathObject, ObjectFree> result(
      xmlXPathEvalExpression(BAD_CAST path.c_str(), xpath.get()));
  if (!result) throw DomError(E_FAIL, "XPath cannot select \"" + path + "\"");
  std::vector<xmlNodePtr> nodes;
  // A path such as count(*) yields a number, not a node set, and so gives an empty vector.
  if (result->type == XPATH_NODESET && result->nodesetval != nullptr) {
    nodes.assign(result->nodesetval->nodeTab,
                 result->nodesetval->nodeTab + result->nodesetval->nodeNr);
  }
  return nodes;
}

xmlNodePtr SelectSingleNode(xmlNodePtr context, const std::string& path) {
  const std::vector<xmlNodePtr> nodes = SelectNodes(context, path);
  return nodes.empty() ? nullptr : nodes.front();
}

} // namespace schema
