/*
 * Filters the keys of a value box and tracks one edit at a time. The first accepted character
 * stores the shown text in m_saved and sets m_editing; EndEdit clears both and reports. The
 * callback gets only a message number, so the owner reads the result with Value, which limits
 * whatever was typed.
 */
#include "controls/tempo/CValueEdit.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace tempo {

CValueEdit::CValueEdit(QWidget* parent, unsigned id, const QRect& geometry, int minimum, int maximum,
                       unsigned commitMessage, bool percent, CommitCallback commit)
    : QLineEdit(parent),
      m_minimum(minimum),
      m_maximum(maximum),
      m_commitMessage(commitMessage),
      m_percent(percent),
      m_commit(std::move(commit)),
      m_beep([] { QApplication::beep(); }) {
  setObjectName(QString::number(id));
  setGeometry(geometry);
  setAlignment(Qt::AlignCenter);
  setFrame(true);
}

int CValueEdit::LeadingNumber(const std::string& text) {
  // strtol stops at the first character that does not fit: "85%" gives 85, "+7" gives 7 and "%"
  // gives 0. The clamp matters where long is wider than int.
  const long value = std::strtol(text.c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

void CValueEdit::SetValueText(const std::string& text) {
  // In a percent box of 10 to 200, "250" is shown as "200%". In a signed box of -12 to 12, "7" is
  // shown as "+7".
  const int value = std::clamp(LeadingNumber(text), m_minimum, m_maximum);
  char shown[24];
  if (m_percent)
    std::snprintf(shown, sizeof shown, "%d%%", value);
  else
    std::snprintf(shown, sizeof shown, value > 0 ? "+%d" : "%d", value);
  setText(QString::fromLatin1(shown));
}

int CValueEdit::Value() const { return std::clamp(LeadingNumber(text().toStdString()), m_minimum, m_maximum); }

bool CValueEdit::Accepted(const QKeyEvent& key) {
  switch (key.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      return true;
    default:
      break;
  }
  const QString text = key.text();
  if (text.isEmpty()) return true;  // a key without a character (arrows, Home) edits normally
  return std::all_of(text.begin(), text.end(), [](QChar c) {
    return (c >= u'0' && c <= u'9') || c == u'-' || c == u'+' || c == u'%';
  });
}

bool CValueEdit::event(QEvent* event) {
  // Tab reaches the box before focus handling takes it.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab) {
    // Returning true without the base class skips Qt's focus step, so Tab ends the edit but does
    // not itself move the focus.
    keyPressEvent(static_cast<QKeyEvent*>(event));
    return true;
  }
  return QLineEdit::event(event);
}

void CValueEdit::keyPressEvent(QKeyEvent* event) {
  if (!Accepted(*event)) {
    if (m_beep) m_beep();
    // Accepting the refused key keeps Qt from offering it to the parent widget.
    event->accept();
    return;
  }
  // Arrow keys carry no text and start no edit. Escape counts even without text, so m_saved is
  // filled before it is put back; outside an edit it just reformats the shown text.
  const bool character = !event->text().isEmpty() || event->key() == Qt::Key_Escape;
  if (character && !m_editing) {
    m_saved = text().toStdString();
    m_editing = true;
  }
  switch (event->key()) {
    case Qt::Key_Escape:
      if (m_editing) SetValueText(m_saved);
      [[fallthrough]];
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      EndEdit(false);
      event->accept();
      return;
    default:
      QLineEdit::keyPressEvent(event);
  }
}

void CValueEdit::focusOutEvent(QFocusEvent* event) {
  if (m_editing) EndEdit(true);
  QLineEdit::focusOutEvent(event);
}

void CValueEdit::EndEdit(bool post) {
  // The edit state is cleared before the report, so a callback that asks Editing() gets false.
  m_saved.clear();
  m_editing = false;
  if (!m_commit) return;
  // A posted report runs after the focus change is finished, and Qt drops it if the box is
  // destroyed first.
  if (post)
    QMetaObject::invokeMethod(this, [this] { m_commit(m_commitMessage); }, Qt::QueuedConnection);
  else
    m_commit(m_commitMessage);
}

} // namespace tempo
