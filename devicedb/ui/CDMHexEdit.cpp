/*
 * Shows a text in which only marked positions, drawn in red, can be overwritten with hex digits.
 * SetTemplateText splits the text into m_display and the marked positions in m_marked, and Render
 * puts both on screen. Typed digits go from keyPressEvent to OnChar, which updates m_display and
 * the document together and then reports the new text. OnChar swaps one character for one, so the
 * positions in m_marked stay valid for both.
 */
#include "devicedb/ui/CDMHexEdit.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <cctype>

namespace devicedb::ui {

namespace {

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Looks at the key alone, so arrows held with Shift still reach the edit and extend the selection.
bool IsNavigation(int key) {
  switch (key) {
    case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
    case Qt::Key_Home: case Qt::Key_End: case Qt::Key_PageUp: case Qt::Key_PageDown:
      return true;
    default:
      return false;
  }
}

} // namespace

CDMHexEdit::CDMHexEdit(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAnywhere);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setAcceptDrops(false);
  // An undo would change the document without changing m_display.
  setUndoRedoEnabled(false);
}

// For example "4@3 @1" is shown as "43 1" with positions 1 and 3 marked. Positions count
// characters without the markers.
void CDMHexEdit::SetTemplateText(const std::string& text) {
  m_marked.clear();
  m_display.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '@') {
      // The character after the marker is changeable (a marker at the end marks nothing).
      if (i + 1 < text.size()) m_marked.push_back(static_cast<int>(m_display.size()));
      continue;
    }
    m_display.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(text[i]))));
  }
  // Two markers in a row mark the same position twice. Positions are added in ascending order, so
  // removing neighbours is enough, and OnChar can use a binary search.
  m_marked.erase(std::unique(m_marked.begin(), m_marked.end()), m_marked.end());
  Render();
}

void CDMHexEdit::Render() {
  // Latin-1 maps each byte to one character, so an index in m_display is also a document position.
  // The colours are applied after this call because it replaces the whole text.
  setPlainText(QString::fromLatin1(m_display.data(), static_cast<int>(m_display.size())));
  QTextCharFormat red;
  red.setForeground(QColor(255, 0, 0));
  for (int at : m_marked) {
    QTextCursor cursor(document());
    cursor.setPosition(at);
    cursor.setPosition(at + 1, QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(red);
  }
}

void CDMHexEdit::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  if (text.size() == 1 && text[0].unicode() < 128 && IsHexDigit(text[0].toLatin1())) {
    OnChar(text[0].toLatin1());
    event->accept();
    return;
  }
  // Caret movement and scrolling stay the edit's own; nothing else changes the text.
  if (IsNavigation(event->key()) || event->matches(QKeySequence::Copy)) {
    QPlainTextEdit::keyPressEvent(event);
    return;
  }
  event->accept();
}

// Swallows mouse movement, so dragging does not select text.
void CDMHexEdit::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

void CDMHexEdit::OnChar(char digit) {
  const int caret = textCursor().position();
  // A digit typed at an unmarked position is ignored.
  if (!std::binary_search(m_marked.begin(), m_marked.end(), caret)) return;
  if (caret < 0 || caret >= static_cast<int>(m_display.size())) return;
  m_display[static_cast<std::size_t>(caret)] =
      static_cast<char>(std::toupper(static_cast<unsigned char>(digit)));
  QTextCharFormat red;
  red.setForeground(QColor(255, 0, 0));
  QTextCursor cursor(document());
  cursor.setPosition(caret);
  cursor.setPosition(caret + 1, QTextCursor::KeepAnchor);
  // Inserting over the selected character replaces it, and the format is passed along so that the
  // new digit stays red.
  cursor.insertText(QString(QLatin1Char(m_display[static_cast<std::size_t>(caret)])), red);
  // The caret stays where the digit was typed.
  QTextCursor stay = textCursor();
  stay.setPosition(caret);
  setTextCursor(stay);
  // Called last, when m_display, the document and the caret already agree.
  if (onTextChanged) onTextChanged(m_display);
}

} // namespace devicedb::ui
