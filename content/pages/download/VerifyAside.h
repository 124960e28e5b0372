#pragma once
// Verifying a package archive on a thread of its own while the user-interface thread keeps
// answering: checking every member against the manifest is the long part of an install.

#include <string>

namespace pages {

/// Verifies the package at `package` (its archive or its folder) through a package store of
/// its own on another thread, letting the waiting events run meanwhile (the install dialog's
/// progress and button, clicks in the window). The store remembers the outcome, so the
/// installer that installs the package next finds it without verifying again; a failure is
/// reported by that installer, with its reason. Returns at once when no store can be made.
/// [UI thread]
void VerifyAside(const std::string& package);

} // namespace pages
