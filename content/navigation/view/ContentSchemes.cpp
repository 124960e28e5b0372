#include "content/navigation/view/ContentSchemes.h"

#include "content/navigation/ContentSchemeNames.h"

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

} // namespace navigation
