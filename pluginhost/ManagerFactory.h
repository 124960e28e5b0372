#pragma once
// The factory through which the song model makes the plug-in managers of its documents and
// tracks. The program installs it once at start-up, before the first document; tests install
// it for their scope.

#include "song/PluginManagerFactory.h"

namespace pluginhost {

/// Makes CPluginManager objects: the document's with identifier 0 and the connection points
/// enabled when a document is given.
class ManagerFactory final : public song::IPluginManagerFactory {
 public:
  CPluginManager* Create(song::CVelmoDoc* document) override;
  void Destroy(CPluginManager* manager) override;
  void SetDocument(CPluginManager* manager, song::CVelmoDoc* document) override;
};

/// Installs the process's manager factory. [UI thread, start-up]
void InstallPluginManagerFactory();

/// Installs a factory for its lifetime and puts the previous one back (tests).
class ScopedManagerFactory {
 public:
  ScopedManagerFactory() : m_previous(song::SetPluginManagerFactory(&m_factory)) {}
  ~ScopedManagerFactory() { song::SetPluginManagerFactory(m_previous); }
  ScopedManagerFactory(const ScopedManagerFactory&) = delete;
  ScopedManagerFactory& operator=(const ScopedManagerFactory&) = delete;

 private:
  ManagerFactory m_factory;
  song::IPluginManagerFactory* m_previous;
};

} // namespace pluginhost
