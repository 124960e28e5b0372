#pragma once
// How far the catalogue update has come, for the library page: which update file is being
// fetched, and the package library's index pass over the updated catalogue. The library's
// index engine reports from its own thread, the page asks on the user-interface thread.

#include "content/library/CStatusReporter.h"

#include <atomic>
#include <functional>
#include <string>

namespace pages {

class CCatalogUpdateStatusReporter final : public CStatusReporter {
 public:
  /// The index pass's per-mille; 1000 ends it, and the progress is unset again.
  void ReportProgress(int progress) override { m_progress = progress == 1000 ? -1 : progress; }
  /// The update file being fetched, from 1, of `count`; (-1, -1) when none is.
  void SetDownloadProgress(int index, int count) {
    m_index = index;
    m_count = count;
  }
  int GetDownloadIndex() const { return m_index; }
  int GetDownloadCount() const { return m_count; }
  int GetProgress() const { return m_progress; }

 private:
  std::atomic<int> m_index{-1};
  std::atomic<int> m_count{-1};
  std::atomic<int> m_progress{-1};
};

/// The reporter of this program: it lives as long as the program, so the package library may
/// keep its address.
CCatalogUpdateStatusReporter& CatalogStatusReporter();

/// The status line: empty with nothing going on, "Preparing to update..." at the index pass's
/// start, "Processing library updates... %d%%" during it and "Downloading %d of %d Library
/// updates..." while files are fetched; each text passes through `localize` first, and its
/// "%d" and "%%" are filled by substitution, so a translated text cannot act as a format.
std::string CatalogUpdateStatusText(const CCatalogUpdateStatusReporter& status,
                                    const std::function<std::string(const std::string&)>& localize);

} // namespace pages
