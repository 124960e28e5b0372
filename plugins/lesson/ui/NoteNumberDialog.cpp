/*
 * Keeps the last pressed note pending and puts it in the field when that same note is released;
 * accept then reads the field back into m_note.
 */
#include "plugins/lesson/ui/NoteNumberDialog.h"

#include "plugins/lesson/ui/DialogButtons.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace lesson {

NoteNumberDialog::NoteNumberDialog(const QString& prompt, int note, QWidget* parent)
    : QDialog(parent), m_prompt(new QLabel(prompt, this)), m_field(new QLineEdit(this)), m_note(note) {
  setObjectName("1200");
  m_prompt->setObjectName("1203");
  m_field->setObjectName("1204");
  m_field->setReadOnly(true);
  m_field->setAlignment(Qt::AlignCenter);
  m_field->setText(QString::number(note));
  auto* form = new QFormLayout;
  form->addRow(new QLabel("Note number", this), m_field);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_prompt);
  layout->addLayout(form);
  layout->addWidget(OkCancelButtons(this));
}

void NoteNumberDialog::OnNote(int eventType, int note) {
  if (eventType == kNotePressed) {
    m_pending = note;
    return;
  }
  // With 60 pressed, then 64, the release of 60 is ignored and the release of 64 shows 64.
  if (note != m_pending) return;
  m_pending = -1;
  m_field->setText(QString::number(static_cast<unsigned>(note)));
}

void NoteNumberDialog::accept() {
  // If no key was played, the field still holds the constructor's note.
  m_note = m_field->text().toInt();
  QDialog::accept();
}

} // namespace lesson
