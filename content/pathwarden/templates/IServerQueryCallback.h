#pragma once
// What the server query cache tells the page section that asked for a background fetch.

#include <optional>
#include <string>

namespace pathwarden {

/// One query of the web service: the server code, and the action and parameter when given.
struct ServerQuery {
  std::string code;
  std::optional<std::string> action;
  std::optional<std::string> parameter;
};

struct IServerQueryCallback {
  /// The answer to `query` was downloaded and is in the cache file. A result of 2 stops the
  /// cache's worker after this request. [cache worker thread]
  virtual int OnQueryComplete(const ServerQuery& query) = 0;
  /// The fetch of `query` failed (status, network or write); nothing was cached. Not called
  /// for requests dropped by a shutdown. [cache worker thread]
  virtual void OnQueryFailed(const ServerQuery& query) = 0;

 protected:
  ~IServerQueryCallback() = default;
};

} // namespace pathwarden
