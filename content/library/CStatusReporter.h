#pragma once
// The host's progress display for index update passes. The host hands the package library the
// address of its reporter (ICrateshelfAccess::AssignStatusReporter, a VT_BYREF VARIANT); the
// library keeps it without owning it, so the host keeps it alive for the library's life.

class CStatusReporter {
 public:
  virtual ~CStatusReporter() = default;
  /// Progress of a pass, 0 to 1000; 1000 ends the display. [index engine thread, or the thread
  /// of a synchronous update]
  virtual void ReportProgress(int progress) = 0;
};
