/*
 * Shows a tool's text after the mouse has rested on it, using a single-shot timer and Qt's shared
 * tooltip. RelayEvent records tool, id and position and restarts the timer; ShowTip reads them
 * back when it expires. A non-empty m_shown marks a tip as open, and Pop clears both the waiting
 * and the open state.
 */
#include "content/windows/ui/CWMToolTip.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyle>
#include <QToolTip>
#include <QWidget>

namespace windows {

CWMToolTip::CWMToolTip(QObject* parent, const char* name) : QObject(parent) {
  setObjectName(name);
  m_timer.setSingleShot(true);
  m_timer.setInterval(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay));
  connect(&m_timer, &QTimer::timeout, this, [this] { ShowTip(); });
}

void CWMToolTip::AddTool(QWidget* tool, const std::string& text) {
  m_tools[tool] = text;
  // Adding a tool or changing its text also turns a deactivated control back on.
  Activate(true);
}

void CWMToolTip::Activate(bool active) {
  m_active = active;
  if (!active) Pop();
}

std::string CWMToolTip::TextOf(const QWidget* tool, int controlId) const {
  const auto found = m_tools.find(tool);
  if (found == m_tools.end() || found->second.empty()) return "Control ID = " + std::to_string(controlId);
  return found->second;
}

void CWMToolTip::RelayEvent(QWidget* tool, int controlId, const QMouseEvent& event) {
  if (!m_active || m_tools.find(tool) == m_tools.end()) return;
  switch (event.type()) {
    case QEvent::MouseMove:
      // An open tip stays while the mouse moves over its tool; otherwise the wait for the
      // tip starts again where the mouse now is.
      if (!m_shown.empty() && m_armedTool == tool) return;
      m_armedTool = tool;
      m_armedId = controlId;
      m_armedAt = event.globalPosition().toPoint();
      m_timer.start();
      return;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
      Pop();
      return;
    default:
      return;
  }
}

void CWMToolTip::Pop() {
  m_timer.stop();
  // QToolTip is shared by the whole application, so it is hidden only if this control has put up a
  // tip.
  if (!m_shown.empty()) QToolTip::hideText();
  m_shown.clear();
  m_armedTool = nullptr;
}

void CWMToolTip::ShowTip() {
  QWidget* tool = m_armedTool.data();
  // The tool may have been destroyed or hidden during the delay; the QPointer is null once it is
  // destroyed.
  if (!m_active || !tool || !tool->isVisible()) return;
  // The text is looked up now, so a change made during the delay is shown.
  m_shown = TextOf(tool, m_armedId);
  QToolTip::showText(m_armedAt, QString::fromStdString(m_shown), tool);
}

} // namespace windows
