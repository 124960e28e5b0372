#pragma once
// The registry benchmarks' floors: what a crash-safe store of one text file must do at least,
// written with bare POSIX calls and standard containers.

#include <string>
#include <string_view>

namespace registrybench {

/// Replaces `path` with `bytes` as a durable store must: an exclusive flock on "<path>.lock",
/// a stat of the file (has another process changed it?), the bytes written to a temporary
/// file and fsynced, renamed over `path`, the folder fsynced. False on any failure.
bool ReplaceDurably(const std::string& path, std::string_view bytes);

/// The whole file at `path`; empty when it cannot be read.
std::string ReadAll(const std::string& path);

} // namespace registrybench
