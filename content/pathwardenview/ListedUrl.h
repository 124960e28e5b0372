#pragma once
// The browser engine lower-cases the host of every URL, and with it the package GUID of an
// x-nerb URL, and it resolves addresses without knowing that a GUID-less x-nerb URL means the
// package of the page that asks: URLs that come from the engine go through here before they
// reach the manager, the dispatcher or the protocol. [any thread]

#include <QUrl>

#include <string>

namespace pathwardenview {

/// `url` as text with its package GUID written as the package list lists it; a GUID-less
/// x-nerb URL takes the package of `requester` (the page or origin that asks for it) when
/// that is a listed package's.
std::string ListedUrl(const QUrl& url, const QUrl& requester = {});

} // namespace pathwardenview
