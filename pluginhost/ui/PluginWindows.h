#pragma once
// PluginWindows: the main frame's plug-in windows over Qt. Showing a plug-in's window makes a
// CPluginFrame for its entry (the entry's window field names it); the entry's window field
// leads back to the frame for destroying, activating and placing it. The main frame installs
// one and broadcasts its hide and show hints through it. [UI thread]

#include "pluginhost/PluginApplication.h"
#include "pluginhost/ui/PluginWindowHooks.h"

#include <QPointer>
#include <QWidget>

#include <vector>

namespace pluginui {

class CPluginFrame;

class PluginWindows final : public pluginhost::IPluginWindows {
 public:
  /// Windows whose frames copy `mainFrame`'s icon (may be null).
  PluginWindows(QWidget* mainFrame, PluginWindowHooks hooks);
  /// Closes nothing: the frames live by their windows.
  ~PluginWindows() override = default;

  bool ShowPluginWindow(pluginhost::CPluginManager& manager,
                        pluginhost::CPluginTable& entry) override;
  bool DestroyPluginWindow(pluginhost::CPluginTable& entry) override;
  bool ActivatePluginWindow(pluginhost::CPluginTable& entry) override;
  bool GetPlacement(const pluginhost::CPluginTable& entry,
                    pluginpages::WindowPlacement& placement) override;
  bool SetPlacement(pluginhost::CPluginTable& entry,
                    const pluginpages::WindowPlacement& placement) override;

  /// The live frame of `entry`, or null.
  CPluginFrame* FrameOf(const pluginhost::CPluginTable& entry) const;
  /// The live frames of `manager`'s entries, oldest first.
  std::vector<CPluginFrame*> FramesOf(const pluginhost::CPluginManager* manager) const;
  /// Passes update hint 100 or 101 to the view of every live frame of `manager` (null: of
  /// every manager).
  void BroadcastHint(int hint, const pluginhost::CPluginManager* manager = nullptr);
  /// The first plug-in frame among `window` and its parents, or null (the help command).
  static CPluginFrame* PluginFrameAround(QWidget* window);

 private:
  QPointer<QWidget> m_mainFrame;
  PluginWindowHooks m_hooks;
  struct Shown {
    QPointer<CPluginFrame> frame;
    const pluginhost::CPluginManager* manager;
  };
  /// Whether the frame is there and still bound (a closed frame waits for its deletion).
  static bool IsOpen(const Shown& shown);
  std::vector<Shown> m_frames;
};

} // namespace pluginui
