#pragma once
// CFadeboardDocument: the mixer document as the module serves it: with its message window,
// made with the document on the user-interface thread and gone before it, and the frame of
// its page's view as the window of its redraw requests. A process without
// a widget application (an engine-only host) gets the document without one; its messages
// are then dropped.

#include "plugins/mixer/CNerbMixerDocument.h"
#include "plugins/mixer/ui/page/CMixerNotifyWnd.h"
#include "platform/qtwindow/WindowHandle.h"
#include "pluginsdk/CBasePropPage.h"
#include "pluginsdk/CBaseView.h"

#include <QApplication>

#include <memory>

namespace mixerui {

class CFadeboardDocument final : public mixer::CNerbMixerDocument {
 public:
  CFadeboardDocument() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) m_notifier = std::make_unique<CMixerNotifyWnd>(*this);
  }
  /// Null without a widget application.
  CMixerNotifyWnd* Notifier() { return m_notifier.get(); }

  /// The page's view came or went: the frame of the view that comes takes the document's
  /// redraw requests, and none does while no view shows. [UI thread]
  HRESULT AttachPageView(pluginsdk::CBaseView* view) override {
    const HRESULT hr = mixer::CNerbMixerDocument::AttachPageView(view);
    pluginsdk::CBasePropPage* page = view ? view->GetPage() : nullptr;
    SetPageFrame(page ? qtwindow::HandleOf(page->GetWindow()) : nullptr);
    return hr;
  }

 protected:
  ~CFadeboardDocument() override { m_notifier.reset(); }

 private:
  std::unique_ptr<CMixerNotifyWnd> m_notifier;
};

} // namespace mixerui
