#pragma once
// The floor of the benchmarks over installed LV2 plug-ins: a lilv world loaded from the search
// path (LV2_PATH or lilv's folders), each plug-in handed to a visitor, the world freed.

#include <lilv/lilv.h>

#include <cstddef>

namespace bench {

/// Calls `visit` with every installed plug-in; their count.
template <typename Visit>
std::size_t ListLv2Plugins(Visit visit) {
  LilvWorld* world = lilv_world_new();
  lilv_world_load_all(world);
  const LilvPlugins* all = lilv_world_get_all_plugins(world);
  std::size_t plugins = 0;
  LILV_FOREACH(plugins, it, all) {
    visit(lilv_plugins_get(all, it));
    ++plugins;
  }
  lilv_world_free(world);
  return plugins;
}

} // namespace bench
