#include "content/pathwardenview/ContentSchemes.h"

#include "content/pathwarden/ContentSchemeNames.h"

#include <QCoreApplication>
#include <QWebEngineUrlScheme>

namespace pathwardenview {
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
    RegisterScheme(pathwarden::kNerbScheme, QWebEngineUrlScheme::Syntax::Host);
    RegisterScheme(pathwarden::kNerbLibScheme, QWebEngineUrlScheme::Syntax::Host);
    RegisterScheme(kBuiltInPageScheme, QWebEngineUrlScheme::Syntax::Path);
    // The engine starts inside a module, after the application: it needs the contexts shared
    // from the application's start.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
  }();
  (void)registered;
}

} // namespace pathwardenview
