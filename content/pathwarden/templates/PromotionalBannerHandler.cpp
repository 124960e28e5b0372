/*
 * Writes the web service's banner into the page once CleanBannerFragment has gone over it, or a
 * logo block when offline.
 */
#include "content/pathwarden/templates/PromotionalBannerHandler.h"

#include "content/pathwarden/CChunkQueue.h"
#include "content/pathwarden/templates/BannerFragment.h"
#include "content/pathwarden/templates/ScriptDataBlock.h"
#include "content/pathwarden/templates/ServerQueryCache.h"
#include "content/web/WebClient.h"

namespace pathwarden {

PromotionalBannerHandler::PromotionalBannerHandler(IUnknown* pathwarden, const PlaceholderServices& services)
    : PlaceholderHandler("{?promotionalbanner}", pathwarden, services) {}

void PromotionalBannerHandler::Expand(CChunkQueue& page, const std::string&) {
  if (!web::IsInternetOnline()) {
    // The block carries its name and no values; returning here also means that no fetch is queued
    // or counted.
    ScriptDataBlock block;
    block.Open(page, u"showZOLMlogo");
    block.Close();
    return;
  }
  std::u16string text;
  const int result = CountedQuery({"PromotionalBanner", std::nullopt, std::nullopt}, text);
  if (result == ServerQueryCache::kFailed || result == ServerQueryCache::kOffline) return;
  // A queued result can still bring a stale banner, which is shown while the new one is fetched.
  if (result == ServerQueryCache::kQueued && text.empty()) return;
  const std::u16string fragment = CleanBannerFragment(text);
  // Append takes a byte count: 10 UTF-16 units are 20 bytes.
  page.Append(fragment.data(), fragment.size() * sizeof(char16_t));
}

} // namespace pathwarden
