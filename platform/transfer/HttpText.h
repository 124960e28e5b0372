#pragma once
// Text helpers of the HTTP clients on libcurl (the transfer service and the download
// manager's foreground requests): libcurl's one-time start, header names and values, counts.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace transfer {

/// Starts libcurl once per process. [any thread]
void InitCurlOnce();

/// `text` with ASCII letters in lower case (header names compare without case).
std::string LowerAscii(std::string_view text);

/// `text` without leading and trailing white space.
std::string_view TrimSpace(std::string_view text);

/// The decimal count that is the whole of `text`, or none (empty, signs, other characters, too
/// large).
std::optional<std::uint64_t> ParseCount(std::string_view text);

/// Whether `url` starts with "https://" in any case.
bool IsHttpsUrl(const std::string& url);

} // namespace transfer
