/*
 * Keeps a note number beside its text: typing updates only the number, SetFlag both.
 */
#include "engine/ui/CNumberEdit.h"

#include "widgets/UpDownControl.h"

namespace engineui {

CNumberEdit::CNumberEdit(QWidget* parent) : QLineEdit(parent) {
  // textEdited is not emitted by setText, so SetFlag does not come back through the parser.
  QObject::connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
    m_note = std::uint8_t(ParseNoteText(text.toStdString(), m_style, m_allowOff));
  });
  SetFlag(m_note);
}

void CNumberEdit::SetFlag(std::uint8_t note) {
  m_note = note;
  setText(QString::fromStdString(NoteText(note, m_style, m_allowOff)));
}

void CNumberEdit::Step(int delta) { SetFlag(std::uint8_t(StepNote(m_note, delta, m_allowOff))); }

void AttachNumberSpin(widgets::UpDownControl& spin, CNumberEdit& edit) {
  // Negated so that the up arrow raises the note.
  spin.SetChange([&edit](int delta) { edit.Step(-delta); });
}

} // namespace engineui
