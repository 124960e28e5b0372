#pragma once
// The browser engine lower-cases the host of every URL, and with it the package GUID of an
// x-nerb URL: URLs that come from the engine go through here before they reach the manager,
// the dispatcher or the protocol. [any thread]

#include <QUrl>

#include <string>

namespace navigation {

/// `url` as text with its package GUID written as the package list lists it.
std::string ListedUrl(const QUrl& url);

} // namespace navigation
