#pragma once
// The base of every placeholder handler of the navigator page templates: registered under
// its placeholder text while it lives, holding the process's server query cache, and told by
// the cache when a background fetch made for it has finished.

#include "content/pathwarden/templates/IServerQueryCallback.h"
#include "content/pathwarden/templates/PlaceholderServices.h"
#include "platform/com/Unknown.h"

#include <memory>
#include <string>

namespace pathwarden {

class CChunkQueue;
class ServerQueryCache;

/// Navigation event fired when the last background fetch of a page has come back.
inline constexpr int kPageDataArrivedEvent = 0x3403;

class PlaceholderHandler : public IServerQueryCallback {
 public:
  /// Registers the handler under `token` and joins (or makes) the process's server query
  /// cache; `pathwarden`, the navigation manager (kept without a reference: it owns the
  /// handlers and outlives them), is asked for INerbDownloadData, the server URL templates.
  /// [UI thread]
  PlaceholderHandler(std::string token, IUnknown* pathwarden, const PlaceholderServices& services);
  /// Unregisters the token (waiting for expansions that run), then drops the cache's requests
  /// made for this handler (waiting for a callback that runs). [UI thread]
  virtual ~PlaceholderHandler();
  PlaceholderHandler(const PlaceholderHandler&) = delete;
  PlaceholderHandler& operator=(const PlaceholderHandler&) = delete;

  /// Appends the handler's output to `page`; `handle` is the request's query handle.
  /// [the thread that delivers the page]
  virtual void Expand(CChunkQueue& page, const std::string& handle) = 0;

  /// Counts one page fetch back. Answers 1. [cache worker thread]
  int OnQueryComplete(const ServerQuery& query) override;
  void OnQueryFailed(const ServerQuery& query) override;

  const std::string& Token() const { return m_token; }

 protected:
  /// Queries the cache for this handler, counting a queued fetch for the page; the cache's
  /// result (1 cached, 2 queued, 3 failed, 4 offline) and its text.
  int CountedQuery(const ServerQuery& query, std::u16string& text);

  const PlaceholderServices& Services() const { return m_services; }

 private:
  std::string m_token;
  IUnknown* m_pathwarden;
  PlaceholderServices m_services;
  std::shared_ptr<ServerQueryCache> m_cache;
};

} // namespace pathwarden
