#pragma once
// The home view's registration with the package library: every change the library reports
// (catalogue merged, package purchased, package played) is posted to the view as
// kTabLibraryChanged. The library may report from its own thread; the report only posts. The
// registration ends before the view goes, so no report reaches a destroyed view. [UI thread]

#include "platform/com/ComPtr.h"

class QObject;
struct ICrateshelfAccess;

namespace pages {

class TabLibraryObserver;

class TabLibraryWatch {
 public:
  /// Registers with the package library for `view`; without the library nothing is watched.
  explicit TabLibraryWatch(QObject& view);
  /// Deregisters.
  ~TabLibraryWatch();
  TabLibraryWatch(const TabLibraryWatch&) = delete;
  TabLibraryWatch& operator=(const TabLibraryWatch&) = delete;

 private:
  com::ComPtr<ICrateshelfAccess> m_library;
  com::ComPtr<TabLibraryObserver> m_observer;
};

} // namespace pages
