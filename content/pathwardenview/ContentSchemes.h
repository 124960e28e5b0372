#pragma once
// The schemes of the content pages made known to the browser engine: x-nerb and x-nerblib
// (host syntax, secure, no access to local files) and "res", the scheme of the built-in pages.
// The engine takes schemes only before the QApplication exists, so the program and the tests
// call this first; it is a library of its own so that the program needs no more of the view.

namespace pathwardenview {

/// The scheme of the built-in pages.
inline constexpr char kBuiltInPageScheme[] = "res";

/// Registers the schemes with the browser engine and lets the application share its OpenGL
/// contexts, as the engine needs when a module starts it; later calls do nothing. [main
/// thread, before the QApplication]
void RegisterContentSchemes();

} // namespace pathwardenview
