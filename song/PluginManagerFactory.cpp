/*
 * Holds one process-wide factory pointer and stamps each manager with the factory that created it,
 * so exchanging the pointer affects only managers created afterwards.
 */
#include "song/PluginManagerFactory.h"

#include <atomic>

namespace song {

namespace {
std::atomic<IPluginManagerFactory*> g_factory{nullptr};
}

IPluginManagerFactory* SetPluginManagerFactory(IPluginManagerFactory* factory) {
  return g_factory.exchange(factory);
}

void PluginManagerDeleter::operator()(pluginhost::CPluginManager* manager) const {
  if (manager && factory) factory->Destroy(manager);
}

PluginManagerPtr CreatePluginManager(CVelmoDoc* document) {
  // Loaded once, so the null test, Create and the deleter all use the same factory even if the
  // global is exchanged meanwhile.
  IPluginManagerFactory* factory = g_factory.load();
  if (!factory) return PluginManagerPtr(nullptr, PluginManagerDeleter{});
  return PluginManagerPtr(factory->Create(document), PluginManagerDeleter{factory});
}

void BindPluginManager(const PluginManagerPtr& manager, CVelmoDoc* document) {
  if (manager && manager.get_deleter().factory)
    manager.get_deleter().factory->SetDocument(manager.get(), document);
}

} // namespace song
