/*
 * Fills the page's list sections from the web service's cached answers. ServerListHandler::Expand
 * does the shared work: it opens the data block, makes the counted query, parses the answer,
 * selects the item nodes and hands them to the subclass's AppendRows. The subclasses fix token,
 * block name, query and item path in their constructors and choose which items become rows. Values
 * reach the page script as one flat array without row marks, so articles and products write all
 * their values or none.
 */
#include "content/pathwarden/templates/ServerListHandlers.h"

#include "content/libraryaccess/ICrateshelfAccess.h"
#include "content/library/ILibraryPackage.h"
#include "content/library/LibraryText.h"
#include "content/navigation/XPathSteps.h"
#include "content/pathwarden/templates/PackageRows.h"
#include "content/pathwarden/templates/ScriptDataBlock.h"
#include "content/pathwarden/templates/ServerAnswer.h"
#include "content/pathwarden/templates/ServerQueryCache.h"
#include "content/schema/XPathSelect.h"
#include "platform/com/ComPtr.h"

#include <libxml/tree.h>

namespace pathwarden {

namespace {

// The path starts at the document root, so it matches the same nodes although the selection is
// given the root element.
constexpr char kPackageItems[] = "/Nerb:ServerSearchResult/Nerb:PackageList/Nerb:Package";

ServerQuery ServiceQuery(const char* code, const char* action) { return {code, std::string(action), std::nullopt}; }

/// The package the library gives for a package code; null when it knows none.
com::ComPtr<ILibraryPackage> PackageOfCode(ICrateshelfAccess& library, const std::u16string& code) {
  BSTR codeText = library::ToBstr(code);
  // Null from the start, because SysFreeString accepts null and the call below runs whether or not
  // the lookup gave a GUID.
  BSTR guid = nullptr;
  const HRESULT found = library.GetGuidFromPackageCode(codeText, &guid);
  SysFreeString(codeText);
  com::ComPtr<ILibraryPackage> package;
  if (SUCCEEDED(found)) {
    // Resetting on failure makes a non-null package the only sign of success callers need.
    if (FAILED(library.GetLibraryPackage(guid, package.Put()))) package.Reset();
  }
  SysFreeString(guid);
  return package;
}

} // namespace

ServerListHandler::ServerListHandler(std::string token, std::u16string blockName, ServerQuery query,
                                     std::string itemsPath, IUnknown* pathwarden,
                                     const PlaceholderServices& services)
    : PlaceholderHandler(std::move(token), pathwarden, services),
      m_blockName(std::move(blockName)),
      m_query(std::move(query)),
      m_itemsPath(std::move(itemsPath)) {}

void ServerListHandler::Expand(CChunkQueue& page, const std::string&) {
  const com::ComPtr<ICrateshelfAccess> library = Services().newLibrary ? Services().newLibrary() : nullptr;
  // Leaving before CountedQuery also means that no fetch is queued or counted for a section that
  // could not be written.
  if (!library) return;
  ScriptDataBlock block;
  // From here on every path has to reach Close, or the script element would stay open in the page;
  // this is why the failures below skip the rows instead of returning.
  block.Open(page, m_blockName);
  std::u16string text;
  const int result = CountedQuery(m_query, text);
  // Text that comes with kQueued is a stale answer, shown while its replacement is being fetched.
  if (result == ServerQueryCache::kCached || (result == ServerQueryCache::kQueued && !text.empty())) {
    // The document owns the nodes passed to AppendRows, so they must not be kept beyond this
    // block.
    if (const ServerAnswerDocument answer = ParseServerAnswer(text)) {
      try {
        AppendRows(block, *library, schema::SelectNodes(xmlDocGetRootElement(answer.get()), m_itemsPath));
      } catch (...) {
        // A selection that fails ends the section with the rows written so far.
      }
    }
  }
  block.Close();
}

// The block name is the token without its "{?" and "}", and is the first string the page script
// receives.
AnnouncementsHandler::AnnouncementsHandler(IUnknown* pathwarden, const PlaceholderServices& services)
    : ServerListHandler("{?announcements}", u"announcements", ServiceQuery("Article", "getArticle"),
                        "/Nerb:ServerSearchResult/Nerb:ArticleList/Nerb:Article", pathwarden, services) {}

void AnnouncementsHandler::AppendRows(ScriptDataBlock& block, ICrateshelfAccess&, const std::vector<xmlNodePtr>& items) {
  for (xmlNodePtr item : items) {
    const std::time_t now = ServerQueryCache::Now();
    const auto release = FindChildText(item, "Nerb:ReleaseDate");
    const auto expire = FindChildText(item, "Nerb:ExpireDate");
    // An article without both dates cannot be placed in time and is left out.
    if (!release || !expire) continue;
    // Both ends are inclusive: an article released or expiring at this very second is still shown.
    // A date without a time means local midnight, so an article expiring on "2005-03-10" is gone
    // once that day has begun.
    if (ParseServerDate(*release) > now || ParseServerDate(*expire) < now) continue;
    const auto title = FindChildText(item, "Nerb:Title");
    const auto subtitle = FindChildText(item, "Nerb:Subtitle");
    const auto url = FindChildText(item, "Nerb:URL");
    // Checked before the first value is written, since a row cut short would shift each later
    // value into the wrong place.
    if (!title || !subtitle || !url) continue;
    block.AppendText(*url);
    block.AppendText(*title);
    block.AppendText(*subtitle);
  }
}

ProductsHandler::ProductsHandler(IUnknown* pathwarden, const PlaceholderServices& services)
    : ServerListHandler("{?products}", u"products", ServiceQuery("Service", "getFeaturedProduct"),
                        "/Nerb:ServerSearchResult/Nerb:ProductList/Nerb:Product", pathwarden, services) {}

void ProductsHandler::AppendRows(ScriptDataBlock& block, ICrateshelfAccess&, const std::vector<xmlNodePtr>& items) {
  for (xmlNodePtr item : items) {
    const auto name = FindChildText(item, "Nerb:ProductName");
    const auto category = FindChildText(item, "Nerb:ProductCategory");
    const auto description = FindChildText(item, "Nerb:Description");
    const auto url = FindChildText(item, "Nerb:URL");
    // A product without a category is left out like one without a name.
    if (!name || !category || !description || !url) continue;
    // The script can tell the values apart only by position, so this order is part of the page's
    // contract; announcements differ and put the URL first.
    block.AppendText(*name);
    block.AppendText(*category);
    block.AppendText(*description);
    block.AppendText(*url);
  }
}

void PackageListHandler::AppendRows(ScriptDataBlock& block, ICrateshelfAccess& library,
                                    const std::vector<xmlNodePtr>& items) {
  // Counts rows written, not items seen. With seven packages of which the library does not know
  // the second, items 1, 3, 4, 5 and 6 are written and the loop stops at the seventh.
  int rows = 0;
  for (xmlNodePtr item : items) {
    if (rows == kMostRows) break;
    const std::optional<std::string> code = navigation::AttributeOf(item, "PackageCode");
    // An item without the attribute is passed over and does not use up one of the rows.
    if (!code) continue;
    const com::ComPtr<ILibraryPackage> package = PackageOfCode(library, library::Utf16(*code));
    // The null test must come first, as the package is dereferenced for the row; a package for
    // which AppendPackageRow answers false is not counted.
    if (package && AppendPackageRow(block, *package)) ++rows;
  }
}

FeaturedTitlesHandler::FeaturedTitlesHandler(IUnknown* pathwarden, const PlaceholderServices& services)
    : PackageListHandler("{?featured_titles}", u"featured_titles", ServiceQuery("Service", "getFeatured"),
                         kPackageItems, pathwarden, services) {}

// Songs and books share the service code "TopTen" and the item path; only the action tells the two
// lists apart.
TopTenSongsHandler::TopTenSongsHandler(IUnknown* pathwarden, const PlaceholderServices& services)
    : PackageListHandler("{?top_ten_songs}", u"top_ten_songs", ServiceQuery("TopTen", "getTop10Sheetmusic"),
                         kPackageItems, pathwarden, services) {}

TopTenBooksHandler::TopTenBooksHandler(IUnknown* pathwarden, const PlaceholderServices& services)
    : PackageListHandler("{?top_ten_books}", u"top_ten_books", ServiceQuery("TopTen", "getTop10Method"),
                         kPackageItems, pathwarden, services) {}

} // namespace pathwarden
