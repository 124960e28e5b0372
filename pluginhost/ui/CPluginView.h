#pragma once
// CPluginView: the view inside a plug-in frame. At its first update it asks the entry's plug-in
// for its pages, creates them on its page host (a failing page is given back and no page is
// activated: the window stays empty), takes the first page's description as its title, sizes
// the frame to the first page and activates it. A page may ask for a new size through its
// site (flag 0x10000000); the site's accelerator translation is the main frame's. The update
// hints 100 and 101 hide and show the page with the main window. [UI thread]

#include "pluginhost/ui/PluginWindowHooks.h"
#include "pluginsdk/pages/PageHost.h"

#include <QString>
#include <QWidget>

namespace pluginhost {
class CPluginTable;
}

namespace pluginui {

class CPinFrame;

/// Status flag by which a page asks its host to take its new size.
inline constexpr DWORD kPageResizeRequest = 0x10000000;
/// Update hints the main frame broadcasts: hide and show with the main window.
inline constexpr int kHintHideWithMain = 100;
inline constexpr int kHintShowWithMain = 101;

class CPluginView final : public QWidget {
 public:
  /// A view in `frame`, which it sizes to its page.
  CPluginView(CPinFrame& frame, PluginWindowHooks hooks);

  /// The first update for `entry` (null: nothing happens).
  void OnInitialUpdate(pluginhost::CPluginTable* entry);
  /// Update hints 100 and 101; other hints change nothing.
  void OnUpdate(int hint);
  /// True when there is no active page or it agreed to deactivate; the main frame then hears
  /// that the window closed.
  bool DeactivatePage();
  /// Gives up the pages and the entry: the view shows nothing more of the plug-in.
  void ReleasePages();
  /// The active page's help from the entry's folder; when the page fails, the page's help
  /// file in that folder at its help context.
  void OnHelp();

  /// The first page's description, empty before.
  const QString& Title() const { return m_title; }
  pluginpages::PageHost& Host() { return *m_host; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  HRESULT OnStatusChange(DWORD flags);
  void FitFrame();

  CPinFrame& m_frame;
  PluginWindowHooks m_hooks;
  pluginhost::CPluginTable* m_entry = nullptr;
  pluginpages::PageHost* m_host;
  QString m_title;
};

} // namespace pluginui
