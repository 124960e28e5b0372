#pragma once
// AcceleratorFilter: the user's shortcuts. An application event filter looks every key press up
// in the system store's accelerator table and, when it is a shortcut, runs the command through
// the frame's dispatcher instead of delivering the key. A text field that has the focus (an
// in-place edit, a dialog's edit) keeps its keys, and so do an open menu, a modal dialog and a
// plug-in window: a plug-in window's keys go to its page first, which hands the ones it does
// not take to the frame as key messages.

#include "platform/com/PropertyPage.h"

#include <QObject>

#include <cstdint>
#include <functional>

namespace app {

class CommandDispatcher;

class AcceleratorFilter final : public QObject {
 public:
  /// The stored key's command (0: not a shortcut).
  using Lookup = std::function<std::uint16_t(std::uint8_t flags, std::uint16_t virtualKey)>;

  AcceleratorFilter(Lookup lookup, const CommandDispatcher& dispatcher, QObject* parent = nullptr);

  /// 1 when the key was a shortcut and its command ran (or was disabled), 0 otherwise.
  int TranslateUserAccelerator(QObject* target, QEvent* event);
  /// The same for a page's key message (key-down or system key-down; the modifiers are those
  /// held now).
  int TranslateKeyMessage(const MSG& message);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  /// Runs the stored key's command; 1 when it is a shortcut.
  int Run(std::uint8_t flags, std::uint16_t virtualKey);

  Lookup m_lookup;
  const CommandDispatcher& m_dispatcher;
};

} // namespace app
