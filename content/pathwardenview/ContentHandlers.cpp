#include "content/pathwardenview/ContentHandlers.h"

#include "content/pathwarden/ContentUrl.h"
#include "content/pathwardenview/AcceptLanguageInterceptor.h"
#include "content/pathwardenview/BuiltInPageHandler.h"
#include "content/pathwardenview/ContentSchemes.h"
#include "content/pathwardenview/NerbSchemeHandler.h"
#include "content/web/WebClient.h"
#include "platform/sys/ModulePath.h"

#include <QWebEngineProfile>

namespace pathwardenview {

void InstallContentHandlers(QWebEngineProfile& profile) {
  if (profile.urlSchemeHandler(pathwarden::kNerbScheme)) return;
  // The handlers become children of the profile, which the browser engine destroys only when
  // the process ends: the module with their code stays loaded until then.
  sys::KeepModuleLoaded(reinterpret_cast<const void*>(&InstallContentHandlers));
  auto* content = new NerbSchemeHandler(&profile);
  profile.installUrlSchemeHandler(pathwarden::kNerbScheme, content);
  profile.installUrlSchemeHandler(pathwarden::kNerbLibScheme, content);
  profile.installUrlSchemeHandler(kBuiltInPageScheme, new BuiltInPageHandler(&profile));
  profile.setUrlRequestInterceptor(new AcceptLanguageInterceptor(web::UserAcceptLanguage(), &profile));
  profile.setHttpUserAgent(QString::fromStdString(web::BuildUserAgent()));
}

} // namespace pathwardenview
