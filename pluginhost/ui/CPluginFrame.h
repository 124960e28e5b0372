#pragma once
// CPluginFrame: the pin frame of one plug-in entry with its CPluginView. Binding it writes the
// frame's window handle into the entry; its caption is the entry's display name. A page that
// refuses to deactivate keeps the frame open; the frame's destruction tells the entry's
// manager (which unloads a window-bound plug-in). [UI thread]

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
  pluginhost::CPluginTable* m_entry = nullptr;
  CPluginView* m_view;
};

} // namespace pluginui
