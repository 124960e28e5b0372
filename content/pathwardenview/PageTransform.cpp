#include "content/pathwardenview/PageTransform.h"

#include "content/pathwarden/ContentUrl.h"
#include "content/pathwarden/ProtocolModule.h"
#include "content/pathwardenview/ContentFetch.h"

#include <libxml/parser.h>
#include <libxml/uri.h>
#include <libxslt/documents.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string_view>

namespace pathwardenview {
namespace {

constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

struct DocDeleter {
  void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
};
struct StylesheetDeleter {
  void operator()(xsltStylesheetPtr style) const { xsltFreeStylesheet(style); }
};
struct ContextDeleter {
  void operator()(xsltTransformContextPtr context) const { xsltFreeTransformContext(context); }
};
using Doc = std::unique_ptr<xmlDoc, DocDeleter>;

Doc ParseXml(const std::string& bytes, const std::string& url) {
  return Doc(xmlReadMemory(bytes.data(), int(bytes.size()), url.c_str(), nullptr, kParseOptions));
}

// libxslt has one document loader for the process. While a page of this thread is being
// transformed, documents come through the content schemes; every other use of libxslt keeps the
// loader that was installed before.
thread_local bool t_transformingPage = false;
std::mutex g_loaderLock;
std::atomic<xsltDocLoaderFunc> g_previousLoader{nullptr};

xmlDocPtr LoadThroughContentSchemes(const xmlChar* uri, xmlDictPtr dict, int options, void* context,
                                    xsltLoadType type) {
  if (!t_transformingPage) {
    const xsltDocLoaderFunc previous = g_previousLoader.load();
    return previous ? previous(uri, dict, options, context, type) : nullptr;
  }
  const std::string url(reinterpret_cast<const char*>(uri));
  if (pathwarden::ClassifyContentScheme(url) == pathwarden::ContentScheme::None) return nullptr;
  const std::optional<std::string> bytes = FetchContent(url);
  return bytes ? ParseXml(*bytes, url).release() : nullptr;
}

/// Sets the flag and puts the loader in place for one transformation.
class PageTransformScope {
 public:
  PageTransformScope() {
    {
      std::lock_guard<std::mutex> guard(g_loaderLock);
      if (xsltDocDefaultLoader != &LoadThroughContentSchemes) {
        g_previousLoader = xsltDocDefaultLoader;
        xsltSetLoaderFunc(&LoadThroughContentSchemes);
      }
    }
    t_transformingPage = true;
  }
  ~PageTransformScope() { t_transformingPage = false; }
  PageTransformScope(const PageTransformScope&) = delete;
  PageTransformScope& operator=(const PageTransformScope&) = delete;
};

/// A page that does not transform is served as it is: libxslt's messages about it go nowhere.
void IgnoreTransformMessage(void*, const char*, ...) {}

/// Nothing on disk or on the network is read or written by a page's style sheet.
xsltSecurityPrefsPtr PageSecurity() {
  static const xsltSecurityPrefsPtr prefs = [] {
    xsltSecurityPrefsPtr made = xsltNewSecurityPrefs();
    for (xsltSecurityOption option : {XSLT_SECPREF_READ_FILE, XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
                                      XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
      xsltSetSecurityPrefs(made, option, xsltSecurityForbid);
    return made;
  }();
  return prefs;
}

/// The value of the pseudo-attribute `name` in an instruction's text; empty when missing.
std::string PseudoAttribute(std::string_view text, std::string_view name) {
  for (std::size_t at = text.find(name); at != std::string_view::npos; at = text.find(name, at + 1)) {
    const bool startsWord = at == 0 || text[at - 1] == ' ' || text[at - 1] == '\t' || text[at - 1] == '\n';
    std::size_t p = at + name.size();
    while (p < text.size() && text[p] == ' ') ++p;
    if (!startsWord || p >= text.size() || text[p] != '=') continue;
    ++p;
    while (p < text.size() && text[p] == ' ') ++p;
    if (p >= text.size() || (text[p] != '"' && text[p] != '\'')) continue;
    const std::size_t end = text.find(text[p], p + 1);
    if (end == std::string_view::npos) return {};
    return std::string(text.substr(p + 1, end - p - 1));
  }
  return {};
}

/// The style sheet address of the page's first XSL xml-stylesheet instruction; empty for none.
std::string StyleSheetHref(xmlDocPtr page) {
  for (xmlNodePtr node = page->children; node; node = node->next) {
    if (node->type != XML_PI_NODE || xmlStrcmp(node->name, BAD_CAST "xml-stylesheet") != 0 || !node->content) continue;
    const std::string_view text(reinterpret_cast<const char*>(node->content));
    const std::string type = PseudoAttribute(text, "type");
    if (type == "text/xsl" || type == "text/xml" || type == "application/xslt+xml") return PseudoAttribute(text, "href");
  }
  return {};
}

/// `href` resolved against the page: a GUID-less x-nerb address takes the page's package.
std::string ResolveAgainstPage(const std::string& href, const std::string& pageUrl) {
  std::string combined;
  if (pathwarden::CombineXNerbUrl(pageUrl, href, pathwarden::ProtocolPackageAccess(), combined) == S_OK) return combined;
  xmlChar* built = xmlBuildURI(BAD_CAST href.c_str(), BAD_CAST pageUrl.c_str());
  if (!built) return {};
  std::string resolved(reinterpret_cast<const char*>(built));
  xmlFree(built);
  return resolved;
}

} // namespace

std::optional<std::string> TransformPackagePage(const std::string& page, const std::string& pageUrl) {
  const Doc input = ParseXml(page, pageUrl);
  if (!input) return std::nullopt;
  const std::string href = StyleSheetHref(input.get());
  if (href.empty()) return std::nullopt;
  const std::string styleUrl = ResolveAgainstPage(href, pageUrl);
  if (pathwarden::ClassifyContentScheme(styleUrl) == pathwarden::ContentScheme::None) return std::nullopt;
  const std::optional<std::string> styleBytes = FetchContent(styleUrl);
  if (!styleBytes) return std::nullopt;

  PageTransformScope scope;
  Doc styleDoc = ParseXml(*styleBytes, styleUrl);
  if (!styleDoc) return std::nullopt;
  std::unique_ptr<xsltStylesheet, StylesheetDeleter> style(xsltParseStylesheetDoc(styleDoc.get()));
  if (!style) return std::nullopt;
  styleDoc.release();  // the style sheet owns its document now
  std::unique_ptr<xsltTransformContext, ContextDeleter> context(xsltNewTransformContext(style.get(), input.get()));
  if (!context) return std::nullopt;
  xsltSetCtxtSecurityPrefs(PageSecurity(), context.get());
  xsltSetTransformErrorFunc(context.get(), nullptr, &IgnoreTransformMessage);
  const Doc result(xsltApplyStylesheetUser(style.get(), input.get(), nullptr, nullptr, nullptr, context.get()));
  if (!result || context->state != XSLT_STATE_OK) return std::nullopt;
  xmlChar* text = nullptr;
  int length = 0;
  if (xsltSaveResultToString(&text, &length, result.get(), style.get()) != 0) return std::nullopt;
  std::string html = text ? std::string(reinterpret_cast<const char*>(text), std::size_t(length)) : std::string();
  xmlFree(text);
  return html;
}

} // namespace pathwardenview
