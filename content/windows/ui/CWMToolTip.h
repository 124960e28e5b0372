#pragma once
// A tooltip control: widgets are added as tools with their texts, the mouse events a tool
// receives are relayed to the control, and the control shows the tool's text at the mouse
// once it rested there for the wake-up delay. A press or release, leaving the tool, hiding
// or showing it puts the tip away. One control may serve several tools (a side bar's control
// serves its collapse tab). [UI thread]

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>

#include <map>
#include <string>

class QMouseEvent;
class QWidget;

namespace windows {

class CWMToolTip final : public QObject {
 public:
  /// A control named `name`, inactive until a tool is added.
  CWMToolTip(QObject* parent, const char* name);

  /// Adds `tool` with `text`, or replaces its text; activates the control.
  void AddTool(QWidget* tool, const std::string& text);
  /// Active controls show tips; an inactive one hides an open tip and shows none.
  void Activate(bool active);
  bool Active() const { return m_active; }
  /// The text of `tool`; "Control ID = <id>" (the tool's command id) when it was added without one.
  std::string TextOf(const QWidget* tool, int controlId) const;

  /// A mouse event of `tool` (given its command id): a move arms the tip at the mouse (an
  /// open tip of the tool stays), button presses and releases put it away.
  void RelayEvent(QWidget* tool, int controlId, const QMouseEvent& event);
  /// Puts an open or armed tip away.
  void Pop();

  /// The text of the tip on show, empty when none.
  const std::string& ShownText() const { return m_shown; }
  /// The wake-up delay (the style's tooltip delay unless set, e.g. 0 in tests).
  void SetDelay(int milliseconds) { m_timer.setInterval(milliseconds); }

 private:
  void ShowTip();

  std::map<const QWidget*, std::string> m_tools;
  bool m_active = false;
  QTimer m_timer;
  QPointer<QWidget> m_armedTool;
  int m_armedId = 0;
  QPoint m_armedAt;
  std::string m_shown;
};

} // namespace windows
