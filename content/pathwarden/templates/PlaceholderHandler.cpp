/*
 * Ties a handler's lifetime to the token registry and the query cache, and counts its fetches out
 * and back in the page refresh state, firing the data-arrived event when that state says it is
 * due.
 */
#include "content/pathwarden/templates/PlaceholderHandler.h"

#include "content/pathwarden/templates/PageRefreshState.h"
#include "content/pathwarden/templates/PlaceholderRegistry.h"
#include "content/pathwarden/templates/ServerQueryCache.h"

namespace pathwarden {

PlaceholderHandler::PlaceholderHandler(std::string token, IUnknown* pathwarden, const PlaceholderServices& services)
    : m_token(std::move(token)), m_pathwarden(pathwarden), m_services(services), m_cache(ServerQueryCache::Join()) {
  PlaceholderRegistry::Process().Register(m_token, this);
}

PlaceholderHandler::~PlaceholderHandler() {
  // No expansion runs once the token is gone, so no request for this handler is queued after.
  PlaceholderRegistry::Process().Unregister(m_token);
  // The cache knows this handler's requests by the pointer that CountedQuery passes as the
  // callback.
  m_cache->Forget(this);
}

int PlaceholderHandler::CountedQuery(const ServerQuery& query, std::u16string& text) {
  return PageRefreshState::Process().CountQuery([&] { return m_cache->Query(m_pathwarden, query, text, this); });
}

int PlaceholderHandler::OnQueryComplete(const ServerQuery&) {
  // CompleteQuery has released the refresh lock by the time it returns, so the event fires without
  // it.
  if (PageRefreshState::Process().CompleteQuery(true) && m_services.fireEvent) {
    m_services.fireEvent(kPageDataArrivedEvent);
  }
  return 1;
}

void PlaceholderHandler::OnQueryFailed(const ServerQuery&) {
  // A failure must lower the count too, or the page would wait forever.
  if (PageRefreshState::Process().CompleteQuery(false) && m_services.fireEvent) {
    m_services.fireEvent(kPageDataArrivedEvent);
  }
}

} // namespace pathwarden
