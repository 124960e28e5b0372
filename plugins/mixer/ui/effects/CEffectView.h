#pragma once
// CEffectView: the client area of an effect's editor window. It creates the pages the effect
// names, gives each the effect's parameters, shows one page at a time (a tab strip only for
// more than one), sizes itself to the page and scrolls when the window is smaller. As the
// pages' site it applies every change a page reports at once. [UI thread]

#include "plugins/mixer/CInsertSlot.h"
#include "pluginsdk/pages/PageHost.h"

#include <QScrollArea>

namespace mixerui {

class CEffectView final : public QScrollArea {
 public:
  /// Makes the pages of `slot`'s effect; Created() is false when one could not be made.
  CEffectView(mixer::CInsertSlot& slot, QWidget* parent);
  ~CEffectView() override;
  bool Created() const { return m_created; }
  pluginpages::PageHost& Host() { return *m_host; }

  /// Shows the first page; the view takes its size.
  void OnInitialUpdate();
  /// Shows the current page anew, so that it reads the effect's values again.
  void RefreshPage();
  /// The doc string of the first page, for the window's caption; empty without pages.
  QString FirstPageDocString() const;
  QSize sizeHint() const override;

 private:
  HRESULT OnStatusChange(DWORD flags);
  void FitToPage(int index);

  pluginpages::PageHost* m_host;
  bool m_created = false;
};

} // namespace mixerui
