#pragma once
// The refresh state of the navigator page being delivered, shared by the process: how many
// background fetches of page sections are still out, whether the page's expansion has ended,
// and whether the count drained while it was still being expanded. It decides when the host
// is told (once) that the page's data has arrived: when the last fetch is back, the page has
// been expanded, and at least one fetch brought data. One lock (the page-template lock)
// guards it and is taken before the server query cache's own lock. [any thread]

#include <functional>
#include <mutex>

namespace pathwarden {

class PageRefreshState {
 public:
  /// The state of the process.
  static PageRefreshState& Process();

  /// Start of a page: the page is no longer ended and nothing has drained for it.
  void BeginPage();
  /// End of a page; true when the data-arrived event is due now.
  bool EndPage();
  /// Runs `query` under the lock and counts it as an outstanding fetch when it answers 2
  /// (queued), so a completion reported at once by the worker is counted after it.
  int CountQuery(const std::function<int()>& query);
  /// One outstanding fetch came back, with data or failed; true when the event is due now.
  bool CompleteQuery(bool gotData);

 private:
  /// Under the lock: the event is due once; forgets that data arrived.
  bool TakeDueEvent();

  std::mutex m_lock;
  int m_pendingServerQueries = 0;
  bool m_pageEnded = false;
  bool m_queriesDrained = false;
  bool m_dataArrived = false;
};

} // namespace pathwarden
