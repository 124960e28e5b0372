#pragma once
// CPinFrame: a top-level frame that can be pinned so that it stays visible when the main window
// hides it. "Pin" (command 32701) is a checkable action of the frame's context menu (Qt windows
// have no system menu). Message 1124 shows the frame without activating it (second parameter
// not 0, when hidden) or hides it unless pinned (0); message 1128 shows it without activation.
// Activation while a modal dialog is up is left to Qt's modality. [UI thread]

#include <QPointer>
#include <QWidget>

class QAction;

namespace pluginui {

inline constexpr unsigned kPinCommand = 32701;
inline constexpr unsigned kShowWithMainMessage = 1124;
inline constexpr unsigned kShowNoActivateMessage = 1128;

class CPinFrame : public QWidget {
 public:
  /// A hidden frame that copies the main frame's icon (none without a main frame).
  explicit CPinFrame(QWidget* mainFrame);

  bool IsPinned() const { return m_pinned; }
  /// The "Pin" action (checked while pinned); toggling it pins and unpins.
  QAction* PinAction() const { return m_pin; }
  QWidget* MainFrame() const { return m_mainFrame; }

  /// Posts message 1124 to the frame: `show` true shows it, false hides it unless pinned.
  void PostShowWithMain(bool show);
  /// Shows the frame without activating it (what messages 1124 and 1128 do).
  void ShowWithoutActivation();

 protected:
  bool event(QEvent* event) override;

 private:
  bool m_pinned = false;
  QPointer<QWidget> m_mainFrame;
  QAction* m_pin;
};

} // namespace pluginui
