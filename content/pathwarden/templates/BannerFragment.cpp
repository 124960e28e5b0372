#include "content/pathwarden/templates/BannerFragment.h"

#include "content/library/LibraryText.h"

#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <memory>

namespace pathwarden {

namespace {

constexpr std::array<std::string_view, 4> kAllowedSchemes{"http", "https", "x-nerb", "x-nerblib"};
constexpr std::array<std::string_view, 8> kLinkAttributes{"href",       "src",  "action", "formaction",
                                                          "background", "data", "poster", "xlink:href"};

struct HtmlDocFree {
  void operator()(htmlDocPtr document) const { xmlFreeDoc(document); }
};
struct BufferFree {
  void operator()(xmlBufferPtr buffer) const { xmlBufferFree(buffer); }
};

std::string_view Name(const xmlChar* name) { return name ? reinterpret_cast<const char*>(name) : ""; }

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

/// Whether a link may stay: relative, or of an allowed scheme. Browsers drop white space and
/// control characters inside a scheme ("java\tscript:"), so they are dropped here too.
bool IsAllowedLink(std::string_view value) {
  std::string compact;
  for (const char c : value) {
    if (static_cast<unsigned char>(c) > 0x20) compact.push_back(c);
  }
  const std::size_t colon = compact.find(':');
  if (colon == std::string::npos || compact.find_first_of("/?#") < colon) return true;
  const std::string scheme = Lower(std::string_view(compact).substr(0, colon));
  return std::find(kAllowedSchemes.begin(), kAllowedSchemes.end(), scheme) != kAllowedSchemes.end();
}

bool IsUnsafeAttribute(xmlAttrPtr attribute) {
  const std::string name = Lower(Name(attribute->name));
  // Event handlers run script, and so does the document an inline frame carries.
  if (name.starts_with("on") || name == "srcdoc") return true;
  if (std::find(kLinkAttributes.begin(), kLinkAttributes.end(), name) == kLinkAttributes.end()) return false;
  xmlChar* value = xmlNodeListGetString(attribute->doc, attribute->children, 1);
  const bool allowed = IsAllowedLink(Name(value));
  xmlFree(value);
  return !allowed;
}

void CleanNode(xmlNodePtr node) {
  for (xmlNodePtr child = node->children; child;) {
    xmlNodePtr next = child->next;
    if (child->type == XML_ELEMENT_NODE && Lower(Name(child->name)) == "script") {
      xmlUnlinkNode(child);
      xmlFreeNode(child);
    } else if (child->type == XML_ELEMENT_NODE) {
      for (xmlAttrPtr attribute = child->properties; attribute;) {
        xmlAttrPtr nextAttribute = attribute->next;
        if (IsUnsafeAttribute(attribute)) xmlRemoveProp(attribute);
        attribute = nextAttribute;
      }
      CleanNode(child);
    }
    child = next;
  }
}

xmlNodePtr FindBody(xmlNodePtr node) {
  for (; node; node = node->next) {
    if (node->type == XML_ELEMENT_NODE && Lower(Name(node->name)) == "body") return node;
    if (xmlNodePtr inside = FindBody(node->children)) return inside;
  }
  return nullptr;
}

} // namespace

std::u16string CleanBannerFragment(std::u16string_view fragment) {
  const std::string bytes = library::Utf8(fragment);
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return {};
  constexpr int kOptions = HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING;
  const std::string wrapped = "<html><body>" + bytes + "</body></html>";
  std::unique_ptr<xmlDoc, HtmlDocFree> document(
      htmlReadMemory(wrapped.data(), static_cast<int>(wrapped.size()), "banner.html", "UTF-8", kOptions));
  if (!document) return {};
  xmlNodePtr body = FindBody(xmlDocGetRootElement(document.get()));
  if (!body) return {};
  CleanNode(body);
  std::unique_ptr<xmlBuffer, BufferFree> buffer(xmlBufferCreate());
  if (!buffer) return {};
  for (xmlNodePtr child = body->children; child; child = child->next) {
    htmlNodeDump(buffer.get(), document.get(), child);
  }
  return library::Utf16(std::string_view(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                                         static_cast<std::size_t>(xmlBufferLength(buffer.get()))));
}

} // namespace pathwarden
