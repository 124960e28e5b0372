#pragma once
// How the background catalogue update reports to the manager that started it.

namespace pages {

/// The codes the update sends.
enum CatalogUpdateCode : long {
  kCatalogUpdateBegun = 0,        ///< a full update begins
  kCatalogUpdateSucceeded = 1,    ///< a full update ended successfully
  kCatalogUpdateComplete = 3,     ///< no background job of the update is pending any more
  kCatalogUpdateListStopped = 4,  ///< stopped while the update list was being fetched
  kCatalogUpdateWaitStopped = 5,  ///< stopped while waiting for the update files
};

/// The manager's answer to the update's reports; the update calls it on the UI thread.
struct ICatalogUpdateResponse {
  virtual long OnCatalogUpdateResponse(long code, long value) = 0;

 protected:
  ~ICatalogUpdateResponse() = default;
};

} // namespace pages
