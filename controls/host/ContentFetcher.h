#pragma once
// How a page control reads an address of its page (a picture, say): the address is resolved
// against the page and read asynchronously; the bytes arrive later on the UI thread. A control
// that shows or hands on an address resolves it by the same rules.

#include "platform/com/HResult.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pagehost {

/// The failure of a read whose data is larger than the caller's limit.
inline constexpr HRESULT kFetchTooLarge = MakeHResult(0x800700DF);

/// One read in progress; destroying it cancels the read (its callback then never runs).
class FetchRequest {
 public:
  virtual ~FetchRequest() = default;
};

class ContentFetcher {
 public:
  /// Receives the end of a read: S_OK with every byte of the address, or the failure
  /// (kFetchTooLarge when the data exceeded the limit) with no bytes. [UI thread]
  using Done = std::function<void(HRESULT result, std::vector<unsigned char> bytes)>;

  virtual ~ContentFetcher() = default;

  /// `address` resolved against the page, by the rules Fetch resolves it with; empty when it
  /// does not resolve. [UI thread]
  virtual std::string Resolve(const std::string& address) const = 0;

  /// Starts reading `address`, resolved against the page, keeping at most `maxBytes` bytes.
  /// S_OK with `request` set: `done` runs once, later, unless `request` goes first.
  /// E_ACCESSDENIED when the resolved address is not one this fetcher may read, E_INVALIDARG
  /// when it does not resolve; `done` never runs then. [UI thread]
  virtual HRESULT Fetch(const std::string& address, std::size_t maxBytes, Done done,
                        std::unique_ptr<FetchRequest>& request) = 0;
};

} // namespace pagehost
