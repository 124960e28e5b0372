#pragma once
// A tab view's registration with the package library: every change the library reports of the
// kinds asked for (the home view: catalogue merged, package purchased, package played) is
// posted to the view as kTabLibraryChanged. The library may report from its own thread; the report only posts. The
// registration ends before the view goes, so no report reaches a destroyed view. [UI thread]

#include "platform/com/ComPtr.h"

class QObject;
struct ICrateshelfAccess;

namespace pages {

class TabLibraryObserver;

class TabLibraryWatch {
 public:
  /// The home view's changes: catalogue merged, package purchased, package played.
  static constexpr long kHomeChanges = 1 | 4 | 8;

  /// Registers with the package library for `view` and the change kinds `changeMask`; without
  /// the library nothing is watched.
  TabLibraryWatch(QObject& view, long changeMask);
  /// Deregisters.
  ~TabLibraryWatch();
  TabLibraryWatch(const TabLibraryWatch&) = delete;
  TabLibraryWatch& operator=(const TabLibraryWatch&) = delete;

 private:
  com::ComPtr<ICrateshelfAccess> m_library;
  com::ComPtr<TabLibraryObserver> m_observer;
};

} // namespace pages
