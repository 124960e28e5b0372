#pragma once
// CFadeboardDocument: the mixer document as the module serves it: with its message window,
// made with the document on the user-interface thread and gone before it. A process without
// a widget application (an engine-only host) gets the document without one; its messages
// are then dropped.

#include "plugins/mixer/CNerbMixerDocument.h"
#include "plugins/mixer/ui/page/CMixerNotifyWnd.h"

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

 protected:
  ~CFadeboardDocument() override { m_notifier.reset(); }

 private:
  std::unique_ptr<CMixerNotifyWnd> m_notifier;
};

} // namespace mixerui
