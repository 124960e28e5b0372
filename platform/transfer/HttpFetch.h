#pragma once
// One attempt at one file of a job over http or https (libcurl): the data goes to the file's
// partial file; an interrupted file resumes with a range request that names the validator the
// server gave before (If-Range), and starts again from 0 when the server ignores the range or
// the file changed.

#include "platform/transfer/BackgroundCopy.h"
#include "platform/transfer/ServiceSettings.h"

#include <cstdint>
#include <string>

namespace transfer {

/// How an attempt ended.
enum class FetchOutcome {
  Done,       ///< the whole file is in the partial file (flushed to disk)
  Transient,  ///< network failure, stall, early end of the body, 5xx: try again later
  Fatal,      ///< any other HTTP error, a range answer that does not fit, a refused redirect
              ///< or certificate, a local file that cannot be written
  Aborted,    ///< the observer asked to stop
};

struct FetchResult {
  FetchOutcome outcome = FetchOutcome::Fatal;
  HRESULT code = S_OK;
  BG_ERROR_CONTEXT context = BG_ERROR_CONTEXT_NONE;
  std::uint64_t bytesTotal = BG_SIZE_UNKNOWN;  ///< the file's size when Done
};

/// What the worker hears of an attempt. Called on the attempt's thread.
class FetchObserver {
 public:
  /// The server's answer was accepted: its validator ("etag:..."/"date:...", or empty), the
  /// file's size (BG_SIZE_UNKNOWN when not told) and the offset the data continues from.
  virtual void OnAccepted(const std::string& validator, std::uint64_t bytesTotal,
                          std::uint64_t offset) = 0;
  /// Bytes of the file now in the partial file; false asks the attempt to stop.
  virtual bool OnProgress(std::uint64_t bytesInFile) = 0;

 protected:
  ~FetchObserver() = default;
};

/// One file to fetch.
struct FetchRequest {
  std::string url;
  std::string partialPath;
  std::string validator;                     ///< from an earlier attempt, empty when none
  std::uint64_t bytesTotal = BG_SIZE_UNKNOWN; ///< from an earlier attempt
};

/// Runs one attempt, following up to five redirects (never from https to http).
/// [worker thread]
FetchResult FetchFile(const FetchRequest& request, const ServiceSettings& settings,
                      FetchObserver& observer);

/// The hidden file beside `localName` that receives its data: "<folder>/.<name>.partial".
std::string PartialPathOf(const std::string& localName);

/// True for an absolute http:// or https:// URL with a host.
bool IsTransferUrl(const std::string& url);

} // namespace transfer
