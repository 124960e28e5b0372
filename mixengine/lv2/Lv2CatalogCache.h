#pragma once
// The LV2 catalogue kept between starts: for each bundle folder its stamp (the total size
// and newest modification time of the folder and its files) and the usable plug-ins its
// probe found, none for a bundle whose probe found nothing or failed. A bundle whose stamp
// is unchanged is not probed again. The file "lv2catalog.txt" in the settings folder holds
// it as text lines:
//   zolm-lv2-catalog 1
//   bundle <TAB> folder <TAB> size <TAB> modified (ns since the epoch)
//   plugin <TAB> uri <TAB> audio inputs <TAB> channels <TAB> name
// with each plug-in line after its bundle's.
#include "mixengine/lv2/Lv2Catalog.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace lv2bridge {

/// What changes when a bundle is installed, updated or edited.
struct BundleStamp {
  std::uint64_t size = 0;
  std::int64_t modified = 0;  ///< nanoseconds since the epoch
  bool operator==(const BundleStamp&) const = default;
};

/// One bundle's record.
struct BundleRecord {
  BundleStamp stamp;
  std::vector<Lv2PluginInfo> plugins;
};

/// Bundle records by folder path.
using BundleRecords = std::map<std::string, BundleRecord>;

/// The stamp of the bundle `folder` now (zero for a missing one). [any thread]
BundleStamp StampOfBundle(const std::string& folder);

/// The file of the settings folder (read from the environment now). [any thread]
std::string CatalogCachePath();

/// The records of `file`; none when it is missing, of another version or broken (then every
/// bundle is probed again and the file rewritten). [any thread]
BundleRecords ReadCatalogCache(const std::string& file);

/// Replaces `file` with `records` (temporary file and rename); false when it cannot be
/// written, which costs only a probe at the next start. [any thread]
bool WriteCatalogCache(const std::string& file, const BundleRecords& records);

} // namespace lv2bridge
