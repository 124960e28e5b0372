#pragma once
// The note number dialog (1200): asks the student to press one key of their keyboard and
// shows the note number of the key once it is released. Played notes come in through OnNote.
// Control ids are the widgets' object names. [UI thread]

#include <QDialog>

class QLabel;
class QLineEdit;

namespace lesson {

/// Event types of OnNote: a key press, anything else (a release).
inline constexpr int kNotePressed = 64;
inline constexpr int kNoteReleased = 32;

class NoteNumberDialog final : public QDialog {
public:
  /// A dialog showing `prompt` with `note` in its note field.
  NoteNumberDialog(const QString& prompt, int note, QWidget* parent);
  /// A press makes the note pending; the release of the pending note shows it.
  void OnNote(int eventType, int note);
  /// The note shown in the field (after OK, the one read back).
  int Note() const { return m_note; }

  void accept() override;

private:
  QLabel* m_prompt;
  QLineEdit* m_field;
  int m_note;
  int m_pending = -1;
};

} // namespace lesson
