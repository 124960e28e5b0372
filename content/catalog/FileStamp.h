#pragma once
// What tells one state of a file from another without reading it: device, inode, size and
// modification time. A file replaced through a temporary file and a rename gets a new inode,
// so the store's own writes always show as a change.

#include <cstdint>
#include <optional>
#include <string>

namespace catalog {

struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedSeconds = 0;
  std::int64_t modifiedNanoseconds = 0;

  bool operator==(const FileStamp&) const = default;
};

/// The stamp of the file at `path`, or none when it cannot be told (missing, not a file).
std::optional<FileStamp> StampOf(const std::string& path);

} // namespace catalog
