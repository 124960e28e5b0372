#pragma once
// The plug-in managers that the song document and every track own. The song model holds them
// through a forward declaration only; the plug-in host installs the factory that makes and
// deletes them, so the song model does not link the plug-in host. Without a factory documents
// and tracks have no manager.

#include <memory>

namespace pluginhost {
class CPluginManager;
}

namespace song {

class CVelmoDoc;

class IPluginManagerFactory {
 public:
  virtual ~IPluginManagerFactory() = default;
  /// A new manager bound to `document` (may be null), or null when none can be made.
  /// [UI thread]
  virtual pluginhost::CPluginManager* Create(CVelmoDoc* document) = 0;
  /// Deletes a manager made by Create. [UI thread]
  virtual void Destroy(pluginhost::CPluginManager* manager) = 0;
  /// Binds a manager to another document (a track moved into a song). [UI thread]
  virtual void SetDocument(pluginhost::CPluginManager* manager, CVelmoDoc* document) = 0;
};

/// Installs the factory (null: none) and returns the previous one. Managers made earlier are
/// still deleted by the factory that made them. [UI thread, before documents are made]
IPluginManagerFactory* SetPluginManagerFactory(IPluginManagerFactory* factory);

/// Deletes a manager through the factory that made it.
struct PluginManagerDeleter {
  IPluginManagerFactory* factory = nullptr;
  void operator()(pluginhost::CPluginManager* manager) const;
};
using PluginManagerPtr = std::unique_ptr<pluginhost::CPluginManager, PluginManagerDeleter>;

/// A manager for `document` from the installed factory; null without one.
PluginManagerPtr CreatePluginManager(CVelmoDoc* document);

/// Binds `manager` (may be null) to `document` through the factory that made it.
void BindPluginManager(const PluginManagerPtr& manager, CVelmoDoc* document);

} // namespace song
