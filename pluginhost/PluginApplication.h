#pragma once
// What the plug-in host reaches of the application: its plug-in enumerator and the main
// frame's plug-in windows. The program installs its own; tests install fakes that record the
// calls. Without one there is no enumerator and no main frame, so every open request fails.

#include "pluginhost/PluginTableInfo.h"

namespace pluginhost {

class CPluginList;
class CPluginManager;
class CPluginTable;

/// The main frame's plug-in windows. [UI thread]
class IPluginWindows {
 public:
  virtual ~IPluginWindows() = default;
  /// Shows the plug-in's window in a frame of its own and sets the entry's window; false when
  /// it cannot.
  virtual bool ShowPluginWindow(CPluginManager& manager, CPluginTable& entry) = 0;
  /// Destroys the entry's frame window. The frame's destruction calls
  /// CPluginManager::OnFrameDestroyed for the entry (which may delete it). False on failure.
  virtual bool DestroyPluginWindow(CPluginTable& entry) = 0;
  /// Brings the entry's frame to the front with the default show command.
  virtual bool ActivatePluginWindow(CPluginTable& entry) = 0;
  /// The placement of the entry's live window; false when it has none.
  virtual bool GetPlacement(const CPluginTable& entry, WindowPlacement& placement) = 0;
  /// Moves the entry's live window to `placement`.
  virtual bool SetPlacement(CPluginTable& entry, const WindowPlacement& placement) = 0;
};

class IPluginApplication {
 public:
  virtual ~IPluginApplication() = default;
  /// The application's plug-in enumerator, or null. [UI thread]
  virtual CPluginList* Enumerator() { return nullptr; }
  /// The main frame's plug-in windows, or null when there is no main frame. [UI thread]
  virtual IPluginWindows* MainFrame() { return nullptr; }
};

/// The installed application (a fallback without enumerator or frame until one is set).
/// [any thread]
IPluginApplication& GetPluginApplication();
/// Installs `application` (null: the fallback) and returns the previous one. [UI thread]
IPluginApplication* SetPluginApplication(IPluginApplication* application);

} // namespace pluginhost
