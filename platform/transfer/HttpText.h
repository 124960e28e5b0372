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

/// One line of an answer's header as libcurl hands it over: a status line ("HTTP/1.1 200 OK"),
/// the empty line that ends the header, or a field (a line without a colon is a field with no
/// name).
struct HeaderLine {
  enum class Kind { Status, End, Field };
  Kind kind = Kind::Field;
  long status = 0;         ///< of a status line; 0 when it has no code
  std::string name;        ///< of a field, in lower case
  std::string_view value;  ///< of a field, trimmed; points into the line
};

/// `line` read as one line of an answer's header.
HeaderLine ReadHeaderLine(std::string_view line);

/// Whether `url` starts with "https://" in any case.
bool IsHttpsUrl(const std::string& url);

} // namespace transfer
