#pragma once
// A download session announced to the package library for as long as the object lives, so
// that every announced beginning gets its end, whichever way the download returns.

#include "content/libraryaccess/ICrateshelfAccess.h"
#include "platform/com/ComPtr.h"

namespace pages {

class DownloadSession {
 public:
  /// Announces the session on a new package library object; without one nothing is announced.
  DownloadSession();
  ~DownloadSession();
  DownloadSession(const DownloadSession&) = delete;
  DownloadSession& operator=(const DownloadSession&) = delete;

  /// The package library, or null when it could not be created.
  ICrateshelfAccess* Library() const { return m_library.Get(); }

 private:
  com::ComPtr<ICrateshelfAccess> m_library;
};

} // namespace pages
