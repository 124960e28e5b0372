#pragma once
// CVrimiFrame and CVrimiView: the editor of a player-contract or DirectX instrument, its
// property pages in a tabbed view on the page host (no tab strip for one page). The frame
// takes the first page's description as its title and sizes itself to the page. A page's
// change is applied at once. An instrument without pages, or with a page that cannot be
// made, gets no window. [UI thread]

#include "plugins/synthhost/ui/EditorFrame.h"

namespace pluginpages {
class PageHost;
}

namespace pluginui {
}

namespace synthhost {

class CVrimiView final : public QWidget {
 public:
  explicit CVrimiView(QWidget* frame);
  /// Makes the pages of `instrument`; false when it names none or one fails.
  bool Create(IUnknown* instrument);
  /// Activates the first page and sizes the frame to it.
  void OnInitialUpdate();
  pluginpages::PageHost& Host() { return *m_host; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  pluginpages::PageHost* m_host;
};

class CVrimiFrame final : public EditorFrame {
 public:
  /// The editor of `entry` (kind 1 or 4), or null when it gets no window.
  static CVrimiFrame* Open(CSynthTable& entry);
  CVrimiView& View() { return *m_view; }

 private:
  explicit CVrimiFrame(CSynthTable& entry);
  CVrimiView* m_view;
};

} // namespace synthhost
