// Web service answers through every server-fed section of the home page: the input is the
// cached answer of each section's query (served from its cache file, no network), expanded by
// the news, products, featured-title, top-list and banner handlers into a page.
#include "content/download/tests/StubDownloadData.h"
#include "content/library/LibraryText.h"
#include "content/pathwarden/CChunkQueue.h"
#include "content/pathwarden/templates/PromotionalBannerHandler.h"
#include "content/pathwarden/templates/ServerListHandlers.h"
#include "content/pathwarden/templates/ServerQueryRequest.h"
#include "content/pathwarden/templates/UnicodeTextFile.h"
#include "content/pathwarden/tests/FakeLibraryPackage.h"
#include "content/web/WebClient.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace pathwarden;

/// Answers one URL template for every server code; nothing else is asked of it here.
class TemplateSource final : public download::testing::StubDownloadData {
 public:
  HRESULT GetServerURL(const wchar_t*, BSTR* url) override {
    *url = SysAllocString(L"http://127.0.0.1:1/%s");
    return S_OK;
  }
};

struct Sections {
  com::ComPtr<TemplateSource> context = com::MakeObject<TemplateSource>();
  testing::KnownPackages known;
  PlaceholderServices services;
  std::vector<std::unique_ptr<PlaceholderHandler>> handlers;
  std::vector<std::string> cacheFiles;

  Sections() {
    known.packages.push_back({"{A}", "A1", "Title", "x-nerb://package.{A}/p.xml", std::nullopt});
    known.packages.push_back({"{B}", "B1", "Other", "", std::vector<std::u16string>{u"X", u"Y"}});
    services.newLibrary = [this] {
      return com::ComPtr<ICrateshelfAccess>(com::MakeObject<testing::PackageLibrary>(known).Get());
    };
    handlers.push_back(std::make_unique<AnnouncementsHandler>(context.Get(), services));
    handlers.push_back(std::make_unique<ProductsHandler>(context.Get(), services));
    handlers.push_back(std::make_unique<FeaturedTitlesHandler>(context.Get(), services));
    handlers.push_back(std::make_unique<TopTenSongsHandler>(context.Get(), services));
    handlers.push_back(std::make_unique<TopTenBooksHandler>(context.Get(), services));
    handlers.push_back(std::make_unique<PromotionalBannerHandler>(context.Get(), services));
    const ServerQuery queries[] = {{"Article", "getArticle", std::nullopt}, {"Service", "getFeaturedProduct", std::nullopt},
                                   {"Service", "getFeatured", std::nullopt}, {"TopTen", "getTop10Sheetmusic", std::nullopt},
                                   {"TopTen", "getTop10Method", std::nullopt}, {"PromotionalBanner", std::nullopt, std::nullopt}};
    for (const ServerQuery& query : queries) {
      ServerQueryRequest request;
      if (!request.Init(context.Get(), query, nullptr)) std::abort();
      cacheFiles.push_back(request.CacheFilePath());
    }
  }
};

Sections& TheSections() {
  static Sections* sections = [] {
    // Settings and data below a scratch folder of this run.
    static std::string home = [] {
      char folder[] = "/tmp/zolm-answer-fuzz-XXXXXX";
      if (!::mkdtemp(folder)) std::abort();
      return std::string(folder);
    }();
    std::atexit([] { std::filesystem::remove_all(home); });
    ::setenv("ZOLM_HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    web::SetInternetOnlineCheck([] { return true; });
    return new Sections;
  }();
  return *sections;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Sections& sections = TheSections();
  const std::u16string answer = library::Utf16(std::string_view(reinterpret_cast<const char*>(data), size));
  // A fresh, valid cache file answers every query at once (an empty answer queues nothing
  // either: it fails before any fetch could be queued).
  if (answer.empty()) return 0;
  for (const std::string& path : sections.cacheFiles) {
    if (!ReplaceTextFile(path, answer, TextFileForm::Unicode)) std::abort();
  }
  CChunkQueue page;
  for (const auto& handler : sections.handlers) handler->Expand(page, "full_content");
  page.Flush(true);
  char buffer[4096];
  while (page.Read(buffer, sizeof buffer) > 0) {
  }
  return 0;
}
