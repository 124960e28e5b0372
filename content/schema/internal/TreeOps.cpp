/*
 * Looks up, declares and repairs namespaces while nodes are created in or moved between libxml2
 * trees. A node refers to its namespace by pointer to a declaration held on some element, so a
 * move can leave it pointing outside its new ancestors. MoveInto therefore only adopts and links,
 * and TidyNamespaces has to follow on the receiving element to settle the declarations.
 */
#include "content/schema/internal/TreeOps.h"

#include "content/schema/DomError.h"

#include <string>

namespace schema::internal {
namespace {

const xmlChar* X(const std::string& text) { return reinterpret_cast<const xmlChar*>(text.c_str()); }

bool IsElement(const xmlNode* node) { return node != nullptr && node->type == XML_ELEMENT_NODE; }

// Points every use of `from` in the subtree of `node` at `to`.
void Redirect(xmlNodePtr node, xmlNsPtr from, xmlNsPtr to) {
  if (node->ns == from) {
    node->ns = to;
  }
  for (xmlAttrPtr attr = node->properties; attr != nullptr; attr = attr->next) {
    if (attr->ns == from) {
      attr->ns = to;
    }
  }
  for (xmlNodePtr child = node->children; child != nullptr; child = child->next) {
    if (IsElement(child)) {
      Redirect(child, from, to);
    }
  }
}

void DropRepeatedDeclarations(xmlNodePtr element) {
  // This points at the link that leads to the current declaration, so the first entry and later
  // ones are unhooked the same way.
  xmlNsPtr* link = &element->nsDef;
  while (*link != nullptr) {
    xmlNsPtr declared = *link;
    // The search starts at the parent, or the element would find its own declaration. It matches
    // by prefix: xmlns:a="u" under an ancestor's xmlns:a="u" is dropped, while xmlns:b="u" stays.
    xmlNsPtr inScope = IsElement(element->parent)
                           ? xmlSearchNs(element->doc, element->parent, declared->prefix)
                           : nullptr;
    if (inScope != nullptr && xmlStrEqual(inScope->href, declared->href)) {
      // All uses must move to the outer declaration before this one is freed, or they would point
      // at freed memory.
      Redirect(element, declared, inScope);
      *link = declared->next;
      // xmlFreeNs frees one declaration; the rest of the list is already joined to the previous
      // link.
      declared->next = nullptr;
      xmlFreeNs(declared);
    } else {
      link = &declared->next;
    }
  }
}

} // namespace

xmlAttrPtr FindAttribute(const xmlNode* element, const std::string& ns, const std::string& name) {
  if (!IsElement(element)) {
    return nullptr;
  }
  for (xmlAttrPtr attr = element->properties; attr != nullptr; attr = attr->next) {
    if (!xmlStrEqual(attr->name, X(name))) {
      continue;
    }
    // A declaration with an empty href counts as no namespace, just like a missing one.
    const bool noNamespace = attr->ns == nullptr || attr->ns->href == nullptr || *attr->ns->href == 0;
    if (ns.empty() ? noNamespace : (!noNamespace && xmlStrEqual(attr->ns->href, X(ns)))) {
      return attr;
    }
  }
  return nullptr;
}

void SetElementNamespace(xmlNodePtr element, xmlNodePtr scope, const std::string& href) {
  xmlNsPtr inScope = IsElement(scope) ? xmlSearchNs(scope->doc, scope, nullptr) : nullptr;
  if (href.empty()) {
    element->ns = nullptr;
    // Without this empty declaration, a default namespace in scope would claim the unprefixed
    // element once the tree is written out and parsed again.
    if (inScope != nullptr && inScope->href != nullptr && *inScope->href != 0) {
      xmlNewNs(element, BAD_CAST "", nullptr);
    }
    return;
  }
  xmlNsPtr found = IsElement(scope) ? xmlSearchNsByHref(scope->doc, scope, X(href)) : nullptr;
  if (found == nullptr) {
    found = xmlNewNs(element, X(href), nullptr);
    if (found == nullptr) {
      throw DomError(E_OUTOFMEMORY, "cannot declare a namespace");
    }
  }
  element->ns = found;
}

xmlNsPtr AttributeNamespace(xmlNodePtr element, const std::string& href) {
  if (href.empty()) {
    return nullptr;
  }
  // Only prefixed declarations will do, since an unprefixed attribute is in no namespace. Looking
  // the prefix up again from the element rejects a declaration that a nearer one with the same
  // prefix hides.
  for (xmlNodePtr node = element; IsElement(node); node = node->parent) {
    for (xmlNsPtr ns = node->nsDef; ns != nullptr; ns = ns->next) {
      if (ns->prefix != nullptr && xmlStrEqual(ns->href, X(href)) &&
          xmlSearchNs(element->doc, element, ns->prefix) == ns) {
        return ns;
      }
    }
  }
  // Takes the first prefix not in scope: with ns0 and ns1 bound, the new declaration gets ns2.
  for (int n = 0;; ++n) {
    const std::string prefix = "ns" + std::to_string(n);
    if (xmlSearchNs(element->doc, element, X(prefix)) == nullptr) {
      xmlNsPtr ns = xmlNewNs(element, X(href), X(prefix));
      if (ns == nullptr) {
        throw DomError(E_OUTOFMEMORY, "cannot declare a namespace");
      }
      return ns;
    }
  }
}

void MoveInto(xmlNodePtr child, xmlNodePtr target) {
  if (child->doc != target->doc) {
    // Adoption moves the node's strings and doc pointers to the new document but does not link it,
    // so the linking below is needed in both cases.
    if (xmlDOMWrapAdoptNode(nullptr, child->doc, child, target->doc, target, 0) != 0) {
      throw DomError(E_FAIL, "cannot move a node between documents");
    }
  }
  if (child->type == XML_ATTRIBUTE_NODE) {
    // xmlAddChild would free an attribute of the same name; the target is new, so there is none.
    xmlAttrPtr attr = reinterpret_cast<xmlAttrPtr>(child);
    attr->parent = target;
    attr->next = nullptr;
    attr->prev = nullptr;
    if (target->properties == nullptr) {
      target->properties = attr;
    } else {
      xmlAttrPtr last = target->properties;
      while (last->next != nullptr) {
        last = last->next;
      }
      last->next = attr;
      attr->prev = last;
    }
    return;
  }
  // Text nodes go in with xmlAddChild's merging, which keeps the text the same.
  xmlAddChild(target, child);
}

void TidyNamespaces(xmlNodePtr element) {
  // Reconciling comes first because it may add declarations to this element, which can make those
  // on its children redundant.
  xmlReconciliateNs(element->doc, element);
  for (xmlNodePtr child = element->children; child != nullptr; child = child->next) {
    if (IsElement(child)) {
      DropRepeatedDeclarations(child);
    }
  }
}

bool IsSelfOrAncestor(const xmlNode* ancestor, const xmlNode* node) {
  // The node itself is compared first, so a node counts as its own ancestor; a null ancestor gives
  // false.
  for (const xmlNode* walk = node; walk != nullptr; walk = walk->parent) {
    if (walk == ancestor) {
      return true;
    }
  }
  return false;
}

} // namespace schema::internal
