#pragma once
// The browser engine's side of the content schemes: x-nerb and x-nerblib (host syntax, secure,
// no access to local files) and "res", the scheme of the built-in pages, made known to the
// engine before the QApplication exists, and their handlers, the request interceptor and the
// user agent put into a profile once.

class QWebEngineProfile;

namespace navigation {

/// Makes the schemes known to the browser engine. The program and the tests call it before
/// they make the QApplication; later calls do nothing.
void RegisterContentSchemes();

/// Installs the handlers of the schemes, the Accept-Language interceptor and the user agent
/// "Zolm/<version>/0" in `profile`; a profile that has them already is left alone. [UI thread]
void InstallContentHandlers(QWebEngineProfile& profile);

} // namespace navigation
