/*
 * Gives the song model its way to create, delete and re-attach plug-in managers.
 */
#include "pluginhost/ManagerFactory.h"

#include "pluginhost/CPluginManager.h"

#include <new>

namespace pluginhost {

CPluginManager* ManagerFactory::Create(song::CVelmoDoc* document) {
  // Null when the manager's own allocation fails.
  return document ? new (std::nothrow) CPluginManager(document, 0)
                  : new (std::nothrow) CPluginManager();
}

void ManagerFactory::Destroy(CPluginManager* manager) { delete manager; }

void ManagerFactory::SetDocument(CPluginManager* manager, song::CVelmoDoc* document) {
  if (manager) manager->SetDocument(document);
}

void InstallPluginManagerFactory() {
  // Static because the installed pointer is used after this function returns.
  static ManagerFactory factory;
  song::SetPluginManagerFactory(&factory);
}

} // namespace pluginhost
