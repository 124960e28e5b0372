#pragma once
// The LV2 plug-ins installed on this machine (found by lilv on LV2_PATH, or its default
// folders) that can serve as insert effects: audio ports 1 in and 1 out, or 2 in and 2 out,
// control ports, and no required host features. Each gets a class identifier derived from
// its URI (a name-based UUID in the URL namespace), so the identifier is the same on every
// machine and after every reinstall.
#include "platform/com/Guid.h"

#include <lilv/lilv.h>

#include <mutex>
#include <string>
#include <vector>

namespace lv2bridge {

/// One usable plug-in.
struct Lv2PluginInfo {
  std::string uri;
  std::string name;
  CLSID clsid{};
  int channels = 1;  ///< audio ports in (and out)
};

/// The class identifier of the plug-in with `uri`. [any thread]
CLSID ClassIdForUri(const std::string& uri);

/// The process-wide lilv world, loaded once. Lookups and instantiation go through it under
/// its lock. [UI thread]
class Lv2Catalog {
 public:
  /// The catalog of this process (loaded at first use).
  static Lv2Catalog& Instance();

  /// The usable plug-ins, in lilv's order.
  const std::vector<Lv2PluginInfo>& Plugins() const { return m_plugins; }
  /// The plug-in for `clsid`, or null.
  const Lv2PluginInfo* Find(REFCLSID clsid) const;
  /// The lilv plug-in object for `info` (valid while the process runs), or null.
  const LilvPlugin* PluginOf(const Lv2PluginInfo& info) const;
  /// The world's lock: lilv is not thread-safe.
  std::mutex& Lock() { return m_lock; }
  LilvWorld* World() const { return m_world; }

 private:
  Lv2Catalog();
  ~Lv2Catalog();

  std::mutex m_lock;
  LilvWorld* m_world = nullptr;
  std::vector<Lv2PluginInfo> m_plugins;
};

} // namespace lv2bridge
