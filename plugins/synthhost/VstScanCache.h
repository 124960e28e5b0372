#pragma once
// The VST modules the host has test-loaded, kept in the file "vstmodules" of the settings
// folder: per module path its size and modification time when it was probed, and what the
// probe found. A module whose size and time are unchanged is not loaded again to find out; a
// module whose probe crashed or hung is remembered as bad until the file changes.
//
// File: one line per module, "<answer>\t<size>\t<mtime ns>\t<path>", answer "i" (instrument),
// "n" (no instrument) or "x" (bad). Lines that do not parse are ignored.

#include "plugins/synthhost/VstProbe.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace synthhost {

/// A module file as the cache compares it.
struct VstModuleStamp {
  std::uintmax_t size = 0;
  std::int64_t modified = 0;  ///< nanoseconds of the file clock
  bool operator==(const VstModuleStamp&) const = default;
};

/// The stamp of the file at `path` (links followed); nothing when it cannot be read.
std::optional<VstModuleStamp> StampOf(const std::string& path);

class VstScanCache {
 public:
  /// Reads the cache file at `file` (missing or unreadable: empty).
  explicit VstScanCache(std::string file);

  /// What the probe found for `path` when its stamp is still `stamp`; nothing otherwise.
  std::optional<VstProbeResult> Find(const std::string& path, const VstModuleStamp& stamp) const;
  /// Records what the probe of `path` at `stamp` found (kNoProbe is not kept).
  void Put(const std::string& path, const VstModuleStamp& stamp, VstProbeResult result);
  /// Writes the file when anything changed (a temporary file renamed over it); false when it
  /// could not be written. [UI thread]
  bool Save();

  /// The cache file of the settings folder.
  static std::string DefaultFile();

 private:
  struct Record {
    VstModuleStamp stamp;
    VstProbeResult result;
  };
  std::string m_file;
  std::map<std::string, Record> m_records;
  bool m_changed = false;
};

} // namespace synthhost
