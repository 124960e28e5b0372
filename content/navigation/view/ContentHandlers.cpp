/*
 * Equips a browser profile for content pages: scheme handlers, request interceptor and user agent,
 * all set in one pass.
 */
#include "content/navigation/view/ContentHandlers.h"

#include "content/navigation/ContentUrl.h"
#include "content/navigation/view/AcceptLanguageInterceptor.h"
#include "content/navigation/view/BuiltInPageHandler.h"
#include "content/navigation/view/ContentSchemes.h"
#include "content/navigation/view/NerbSchemeHandler.h"
#include "content/web/WebClient.h"

#include <QWebEngineProfile>

namespace navigation {

void InstallContentHandlers(QWebEngineProfile& profile) {
  // The x-nerb handler doubles as the mark of a finished installation, so a second call adds no
  // duplicates.
  if (profile.urlSchemeHandler(kNerbScheme)) return;
  // The profile does not take ownership on installing; being the parent is what deletes the
  // handler.
  auto* content = new NerbSchemeHandler(&profile);
  profile.installUrlSchemeHandler(kNerbScheme, content);
  profile.installUrlSchemeHandler(kNerbLibScheme, content);
  profile.installUrlSchemeHandler(kBuiltInPageScheme, new BuiltInPageHandler(&profile));
  profile.setUrlRequestInterceptor(new AcceptLanguageInterceptor(web::UserAcceptLanguage(), &profile));
  profile.setHttpUserAgent(QString::fromStdString(web::BuildUserAgent()));
}

} // namespace navigation
