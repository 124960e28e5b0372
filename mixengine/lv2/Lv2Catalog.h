#pragma once
// The LV2 plug-ins installed on this machine (found by lilv on LV2_PATH, or its default
// folders) that can serve as insert effects (Lv2PluginProbe.h says which). Each gets a class
// identifier derived from its URI (a name-based UUID in the URL namespace), so the identifier
// is the same on every machine and after every reinstall.
//
// Listing the plug-ins is cheap; reading each plug-in's data to learn whether it can serve is
// not (seconds for a few hundred). The catalogue is therefore built once per process and kept
// between starts in the settings folder (Lv2CatalogCache.h): only bundles changed since are
// probed again.
#include "platform/com/Guid.h"

#include <lilv/lilv.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace lv2bridge {

/// One usable plug-in.
struct Lv2PluginInfo {
  std::string uri;
  std::string name;
  CLSID clsid{};
  int inputs = 1;    ///< audio input ports: 1, or 2 for a stereo-in effect
  int channels = 1;  ///< audio output ports, the channels of the stream the effect takes
};

/// The class identifier of the plug-in with `uri`. [any thread]
CLSID ClassIdForUri(const std::string& uri);

/// A lilv world and the usable plug-ins in it. Lookups and instantiation go through it under
/// its lock. [UI thread]
class Lv2Catalog {
 public:
  /// The catalogue for the current LV2 search path (LV2_PATH) and settings folder: built at
  /// the first call for them, kept until the process ends. Another path or settings folder
  /// (as each test has its own) gets a catalogue of its own; earlier ones stay valid.
  /// [any thread]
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
  friend struct std::default_delete<Lv2Catalog>;

  std::mutex m_lock;
  LilvWorld* m_world = nullptr;
  std::vector<Lv2PluginInfo> m_plugins;
};

} // namespace lv2bridge
