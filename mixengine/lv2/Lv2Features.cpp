/*
 * Keeps one process-wide feature array for all plug-in instances, and the URI numbering behind its
 * map and unmap entries. Both callbacks ignore their handle and use the same table, so a URI has
 * the same number in every instance.
 */
#include "mixengine/lv2/Lv2Features.h"

#include <lv2/urid/urid.h>

#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace lv2bridge {
namespace {

// Numbers URIs from 1 in the order they are first asked for; the strings live as long as
// the process, as unmap's answers must.
class UridTable {
 public:
  LV2_URID Map(const char* uri) {
    std::lock_guard guard(m_lock);
    // The new number is the count so far plus one: 1 for the first URI, 2 for the second. A known
    // URI keeps its number.
    auto [it, added] = m_ids.try_emplace(uri, static_cast<LV2_URID>(m_uris.size() + 1));
    // The key's address stays valid, as an unordered_map does not move its elements when it
    // rehashes.
    if (added) m_uris.push_back(&it->first);
    return it->second;
  }
  const char* Unmap(LV2_URID id) {
    std::lock_guard guard(m_lock);
    // 0 is never handed out as a number, so it gives null like any unknown one.
    return id >= 1 && id <= m_uris.size() ? m_uris[id - 1]->c_str() : nullptr;
  }

 private:
  std::mutex m_lock;
  std::unordered_map<std::string, LV2_URID> m_ids;
  std::deque<const std::string*> m_uris;
};

UridTable& Table() {
  static UridTable table;
  return table;
}

LV2_URID MapUri(LV2_URID_Map_Handle, const char* uri) { return uri ? Table().Map(uri) : 0; }
const char* UnmapUrid(LV2_URID_Unmap_Handle, LV2_URID id) { return Table().Unmap(id); }

LV2_URID_Map g_map{nullptr, MapUri};
LV2_URID_Unmap g_unmap{nullptr, UnmapUrid};
const LV2_Feature g_mapFeature{LV2_URID__map, &g_map};
const LV2_Feature g_unmapFeature{LV2_URID__unmap, &g_unmap};
const LV2_Feature g_hardRtFeature{LV2_CORE__hardRTCapable, nullptr};
const LV2_Feature g_liveFeature{LV2_CORE__isLive, nullptr};
const LV2_Feature* const g_features[] = {&g_mapFeature, &g_unmapFeature, &g_hardRtFeature,
                                         &g_liveFeature, nullptr};

} // namespace

bool OffersFeature(const char* uri) {
  for (const LV2_Feature* const* f = g_features; *f; ++f)
    if (std::strcmp((*f)->URI, uri) == 0) return true;
  return false;
}

const LV2_Feature* const* HostFeatures() { return g_features; }

} // namespace lv2bridge
