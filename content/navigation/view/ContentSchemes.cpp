#include "content/navigation/view/ContentSchemes.h"

#include "content/navigation/ContentUrl.h"
#include "content/navigation/view/AcceptLanguageInterceptor.h"
#include "content/navigation/view/BuiltInPageHandler.h"
#include "content/navigation/view/NerbSchemeHandler.h"
#include "content/web/WebClient.h"

#include <QWebEngineProfile>
#include <QWebEngineUrlScheme>

namespace navigation {
namespace {

void RegisterScheme(const char* name, QWebEngineUrlScheme::Syntax syntax) {
  QWebEngineUrlScheme scheme(name);
  scheme.setSyntax(syntax);
  // Secure, so that the pages may use what browsers keep from insecure origins; local files
  // stay out of their reach (no LocalAccessAllowed).
  scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
  QWebEngineUrlScheme::registerScheme(scheme);
}

} // namespace

void RegisterContentSchemes() {
  static const bool registered = [] {
    RegisterScheme(kNerbScheme, QWebEngineUrlScheme::Syntax::Host);
    RegisterScheme(kNerbLibScheme, QWebEngineUrlScheme::Syntax::Host);
    RegisterScheme(kBuiltInPageScheme, QWebEngineUrlScheme::Syntax::Path);
    return true;
  }();
  (void)registered;
}

void InstallContentHandlers(QWebEngineProfile& profile) {
  if (profile.urlSchemeHandler(kNerbScheme)) return;
  auto* content = new NerbSchemeHandler(&profile);
  profile.installUrlSchemeHandler(kNerbScheme, content);
  profile.installUrlSchemeHandler(kNerbLibScheme, content);
  profile.installUrlSchemeHandler(kBuiltInPageScheme, new BuiltInPageHandler(&profile));
  profile.setUrlRequestInterceptor(new AcceptLanguageInterceptor(web::UserAcceptLanguage(), &profile));
  profile.setHttpUserAgent(QString::fromStdString(web::BuildUserAgent()));
}

} // namespace navigation
