#pragma once
// The page sections fed by the web service's lists: news, featured products, featured
// titles and the two top lists. Each writes one page data block whose rows come from the
// cached answer of its query; packages the library does not know are left out.

#include "content/pathwarden/templates/PlaceholderHandler.h"

#include <libxml/tree.h>

#include <string>
#include <vector>

struct ICrateshelfAccess;

namespace pathwarden {

class ScriptDataBlock;

class ServerListHandler : public PlaceholderHandler {
 public:
  /// Writes the block "<name>": its rows when the cache holds an answer (fresh or stale),
  /// the name alone while a first fetch runs, offline without cache, or for an answer that is
  /// not well-formed; nothing at all without a package library.
  void Expand(CChunkQueue& page, const std::string& handle) final;

 protected:
  ServerListHandler(std::string token, std::u16string blockName, ServerQuery query, std::string itemsPath,
                    IUnknown* pathwarden, const PlaceholderServices& services);
  /// Appends the rows of the answer's items, in document order.
  virtual void AppendRows(ScriptDataBlock& block, ICrateshelfAccess& library, const std::vector<xmlNodePtr>& items) = 0;

 private:
  std::u16string m_blockName;
  ServerQuery m_query;
  std::string m_itemsPath;
};

/// "{?announcements}": URL, title and subtitle of each article shown now.
class AnnouncementsHandler final : public ServerListHandler {
 public:
  AnnouncementsHandler(IUnknown* pathwarden, const PlaceholderServices& services);

 private:
  void AppendRows(ScriptDataBlock& block, ICrateshelfAccess& library, const std::vector<xmlNodePtr>& items) override;
};

/// "{?products}": name, category, description and URL of each product.
class ProductsHandler final : public ServerListHandler {
 public:
  ProductsHandler(IUnknown* pathwarden, const PlaceholderServices& services);

 private:
  void AppendRows(ScriptDataBlock& block, ICrateshelfAccess& library, const std::vector<xmlNodePtr>& items) override;
};

/// A list of packages by code: link, title and authors of the first five the library knows.
class PackageListHandler : public ServerListHandler {
 public:
  static constexpr int kMostRows = 5;

 protected:
  using ServerListHandler::ServerListHandler;

 private:
  void AppendRows(ScriptDataBlock& block, ICrateshelfAccess& library, const std::vector<xmlNodePtr>& items) final;
};

/// "{?featured_titles}".
class FeaturedTitlesHandler final : public PackageListHandler {
 public:
  FeaturedTitlesHandler(IUnknown* pathwarden, const PlaceholderServices& services);
};

/// "{?top_ten_songs}".
class TopTenSongsHandler final : public PackageListHandler {
 public:
  TopTenSongsHandler(IUnknown* pathwarden, const PlaceholderServices& services);
};

/// "{?top_ten_books}".
class TopTenBooksHandler final : public PackageListHandler {
 public:
  TopTenBooksHandler(IUnknown* pathwarden, const PlaceholderServices& services);
};

} // namespace pathwarden
