/*
 * Start runs a timer whose ticks call Check, which touches the registered bars only when the
 * active modal widget goes from none to some or back.
 */
#include "app/ui/CModalDlgCheck.h"

#include <QApplication>
#include <QTimerEvent>

#include <algorithm>

namespace app {

CModalDlgCheck::CModalDlgCheck() = default;
CModalDlgCheck::~CModalDlgCheck() { RequestStop(); }

void CModalDlgCheck::Start() {
  // A second Start keeps the running timer; a zero id means stopped.
  if (!m_timer) m_timer = startTimer(100);
}

void CModalDlgCheck::RequestStop() {
  if (m_timer) killTimer(m_timer);
  m_timer = 0;
}

void CModalDlgCheck::AddToolBar(QWidget* bar) { m_bars.push_back({bar, false}); }

void CModalDlgCheck::RemoveToolBar(QWidget* bar) {
  std::erase_if(m_bars, [bar](const Entry& e) { return e.bar == bar; });
}

void CModalDlgCheck::timerEvent(QTimerEvent* event) {
  if (event->timerId() == m_timer) Check();
}

void CModalDlgCheck::Check() {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == m_modal) return;
  const bool up = modal != nullptr;
  const bool wasUp = m_modal != nullptr;
  m_modal = modal;
  // A dialog opened over another only updates m_modal; the bars are left alone.
  if (up == wasUp) return;
  for (Entry& entry : m_bars) {
    // The QPointer empties itself when a bar is deleted without RemoveToolBar.
    if (!entry.bar) continue;
    // Only floating bars leave; a docked one stays in its frame.
    if (up && entry.bar->isVisible() && entry.bar->isWindow()) {
      entry.bar->hide();
      entry.hiddenByWatcher = true;
    } else if (!up && entry.hiddenByWatcher) {
      entry.bar->setAttribute(Qt::WA_ShowWithoutActivating);
      entry.bar->show();
      entry.hiddenByWatcher = false;
    }
  }
}

} // namespace app
