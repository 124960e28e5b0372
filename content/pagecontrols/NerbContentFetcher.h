#pragma once
// NerbContentFetcher: the content fetcher of a page shown from the content schemes. An address
// is resolved against the page (the content protocol's rule for x-nerb references, else the
// ordinary rules of URLs) and read only when it names an x-nerb or x-nerblib address, through
// the content protocol (large members on its read-ahead thread); every other scheme is
// refused, so a page's control never reads the network or local files. [UI thread]

#include "controls/host/ContentFetcher.h"

#include <string>

namespace pagehost {

class NerbContentFetcher final : public ContentFetcher {
 public:
  explicit NerbContentFetcher(std::string pageUrl) : m_pageUrl(std::move(pageUrl)) {}

  HRESULT Fetch(const std::string& address, std::size_t maxBytes, Done done,
                std::unique_ptr<FetchRequest>& request) override;
  std::string Resolve(const std::string& address) const override { return Resolve(m_pageUrl, address); }

  /// `address` resolved against `pageUrl`; empty when it does not resolve. [any thread]
  static std::string Resolve(const std::string& pageUrl, const std::string& address);

 private:
  std::string m_pageUrl;
};

} // namespace pagehost
