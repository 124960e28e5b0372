#pragma once
// What a browser engine profile needs to show content pages: the handlers of the content
// schemes and of the built-in pages, the Accept-Language interceptor of web requests and the
// user agent "Zolm/<version>/0". [UI thread]

class QWebEngineProfile;

namespace pathwardenview {

/// Installs them in `profile`; a profile that has them already is left alone.
void InstallContentHandlers(QWebEngineProfile& profile);

} // namespace pathwardenview
