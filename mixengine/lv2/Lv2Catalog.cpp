/*
 * Builds a list of the installed LV2 plug-ins and looks them up by class id. The constructor loads
 * lilv's world, takes over cached records of bundles whose stamp is unchanged, probes the plug-ins
 * of the others and writes the cache back when something differed. Instance keeps one catalogue
 * for each combination of search path and cache file.
 */
#include "mixengine/lv2/Lv2Catalog.h"

#include "mixengine/lv2/Lv2CatalogCache.h"
#include "mixengine/lv2/Lv2PluginProbe.h"

#include <uuid/uuid.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>

namespace lv2bridge {
namespace {

// The URL namespace of name-based UUIDs.
const uuid_t kUrlNamespace = {0x6b, 0xa7, 0xb8, 0x11, 0x9d, 0xad, 0x11, 0xd1,
                              0x80, 0xb4, 0x00, 0xc0, 0x4f, 0xd4, 0x30, 0xc8};

// The folder of `plugin`'s bundle, without a trailing slash.
std::string BundleFolderOf(const LilvPlugin* plugin) {
  // The parsed path is allocated by lilv and must be released with lilv_free. It is null when the
  // URI is not a file URI, which gives an empty folder name.
  char* path = lilv_file_uri_parse(lilv_node_as_uri(lilv_plugin_get_bundle_uri(plugin)), nullptr);
  std::string folder = path ? path : "";
  lilv_free(path);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

const Lv2PluginInfo* FindByUri(const std::vector<Lv2PluginInfo>& plugins, const std::string& uri) {
  for (const Lv2PluginInfo& info : plugins)
    if (info.uri == uri) return &info;
  return nullptr;
}

} // namespace

// The id is a SHA-1 name-based UUID, so a URI gets the same class id in every run.
CLSID ClassIdForUri(const std::string& uri) {
  uuid_t id;
  uuid_generate_sha1(id, kUrlNamespace, uri.data(), uri.size());
  CLSID clsid;
  // The UUID bytes are big-endian: 12 34 56 78 becomes Data1 0x12345678 on any host. The first
  // byte is widened before its shift, since 0x80 or more moved up by 24 would not fit a signed
  // int.
  clsid.Data1 = (std::uint32_t{id[0]} << 24) | (std::uint32_t{id[1]} << 16) |
                (std::uint32_t{id[2]} << 8) | id[3];
  clsid.Data2 = static_cast<std::uint16_t>((id[4] << 8) | id[5]);
  clsid.Data3 = static_cast<std::uint16_t>((id[6] << 8) | id[7]);
  for (int i = 0; i < 8; ++i) clsid.Data4[i] = id[8 + i];
  return clsid;
}

Lv2Catalog& Lv2Catalog::Instance() {
  static std::mutex lock;
  static std::vector<std::pair<std::string, std::unique_ptr<Lv2Catalog>>> catalogs;
  const char* searchPath = std::getenv("LV2_PATH");
  const std::string key = std::string(searchPath ? searchPath : "") + "\n" + CatalogCachePath();
  // Held while a catalogue is built, so two threads cannot build one for the same key. The entries
  // are pointers, so references returned earlier survive growth of the vector.
  std::lock_guard guard(lock);
  for (const auto& [builtFor, catalog] : catalogs)
    if (builtFor == key) return *catalog;
  catalogs.emplace_back(key, std::unique_ptr<Lv2Catalog>(new Lv2Catalog()));
  return *catalogs.back().second;
}

Lv2Catalog::Lv2Catalog() : m_world(lilv_world_new()) {
  lilv_world_load_all(m_world);
  const std::string cacheFile = CatalogCachePath();
  const BundleRecords cached = ReadCatalogCache(cacheFile);
  BundleRecords current;
  std::set<std::string> probed;
  const LilvPlugins* all = lilv_world_get_all_plugins(m_world);
  LILV_FOREACH(plugins, it, all) {
    const LilvPlugin* plugin = lilv_plugins_get(all, it);
    const std::string folder = BundleFolderOf(plugin);
    // A bundle is judged once, at its first plug-in. `probed` carries the decision to its other
    // plug-ins, which would otherwise be skipped because the folder is already in `current`.
    if (!current.contains(folder)) {
      const BundleStamp stamp = StampOfBundle(folder);
      const auto kept = cached.find(folder);
      if (kept != cached.end() && kept->second.stamp == stamp) {
        current.emplace(folder, kept->second);
      } else {
        current.emplace(folder, BundleRecord{stamp, {}});
        probed.insert(folder);
      }
    }
    // A plug-in whose probe yields nothing is left out, but its bundle's record and stamp stay in
    // `current`.
    if (!probed.contains(folder)) continue;
    if (std::optional<Lv2PluginInfo> info = ProbePlugin(m_world, plugin))
      current[folder].plugins.push_back(std::move(*info));
  }
  // The plug-ins in lilv's order, whichever bundle record they come from.
  LILV_FOREACH(plugins, it, all) {
    const LilvPlugin* plugin = lilv_plugins_get(all, it);
    // The first loop entered every folder, so this lookup adds no record. The info is copied below
    // because `current` ends with the constructor.
    const BundleRecord& record = current[BundleFolderOf(plugin)];
    if (const Lv2PluginInfo* info = FindByUri(record.plugins, lilv_node_as_uri(lilv_plugin_get_uri(plugin))))
      m_plugins.push_back(*info);
  }
  // A vanished bundle causes no probe, so it needs its own check to get its record out of the
  // cache file.
  const bool removed = std::any_of(cached.begin(), cached.end(),
                                   [&](const auto& entry) { return !current.contains(entry.first); });
  if (!probed.empty() || removed) WriteCatalogCache(cacheFile, current);
}

Lv2Catalog::~Lv2Catalog() { lilv_world_free(m_world); }

const Lv2PluginInfo* Lv2Catalog::Find(REFCLSID clsid) const {
  for (const Lv2PluginInfo& info : m_plugins)
    if (info.clsid == clsid) return &info;
  return nullptr;
}

// Only the lookup node is freed here. The returned plug-in belongs to the world and ends with this
// catalogue; it is null when the world has no such URI.
const LilvPlugin* Lv2Catalog::PluginOf(const Lv2PluginInfo& info) const {
  LilvNode* uri = lilv_new_uri(m_world, info.uri.c_str());
  const LilvPlugin* plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(m_world), uri);
  lilv_node_free(uri);
  return plugin;
}

} // namespace lv2bridge
