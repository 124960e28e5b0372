#pragma once
// CPluginFrame: the pin frame of one plug-in entry with its CPluginView. Binding it writes the
// frame's window handle into the entry; its caption is the entry's display name. A page that
// refuses to deactivate keeps the frame open; a frame that closes (or is destroyed first) lets go
// of its entry at once and tells the entry's manager, which unloads a window-bound plug-in, so
// that the plug-in can open again before the closed frame's deferred deletion. [UI thread]

#include "pluginhost/ui/CPinFrame.h"
#include "pluginhost/ui/PluginWindowHooks.h"

namespace pluginhost {
class CPluginTable;
}

namespace pluginui {

class CPluginView;

class CPluginFrame final : public CPinFrame {
 public:
  CPluginFrame(QWidget* mainFrame, PluginWindowHooks hooks);
  ~CPluginFrame() override;

  /// Binds the frame to `entry`, sets the entry's window and runs the view's first update.
  void SetPluginTable(pluginhost::CPluginTable* entry);
  /// The bound entry; null once the frame closed.
  pluginhost::CPluginTable* Entry() const { return m_entry; }
  /// The frame's window handle as entries hold it.
  std::uintptr_t WindowId();
  /// Sets the caption: the entry's display name.
  void OnUpdateFrameTitle();
  /// The active view's help.
  void ShowActiveViewHelp();
  CPluginView& View() { return *m_view; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  /// Drops the view's pages, then the entry, and tells its manager the window is gone.
  void ReleaseEntry();

  pluginhost::CPluginTable* m_entry = nullptr;
  CPluginView* m_view;
};

} // namespace pluginui
