#pragma once
// The keyboard size dialog (1100): 88, 76 or 61 keys, or, for a student who does not know,
// the lowest and the highest key pressed on the keyboard itself (two note number dialogs),
// from whose distance the size is chosen. Played notes reach the dialog as messages posted to
// its window handle (Handle) from the MIDI input thread; the open note dialog gets them.
// Control ids are the widgets' object names. [UI thread]

#include "platform/sys/MessageTarget.h"
#include "plugins/lesson/ui/NoteNumberDialog.h"

#include <QDialog>
#include <QPointer>

class QButtonGroup;

namespace lesson {

/// The message of a played note: wParam the event type (kNotePressed or kNoteReleased),
/// lParam the note.
inline constexpr UINT kNoteMessage = 0x0400 + 60;

/// The keys for the distance between the lowest and highest key: 61, 76 or 88.
int SizeForSpan(int span);

class KeyboardSizeDialog final : public QDialog {
public:
  /// The choice preselected for `keys` (61, 76, anything else 88 keys).
  KeyboardSizeDialog(int steps, int keys, QWidget* parent);
  /// The handle played notes are posted to.
  sys::HWND Handle();
  /// After OK: steps 1 and the keys chosen.
  int Steps() const { return m_steps; }
  int Keys() const { return m_keys; }
  /// The keys the radio buttons show now.
  int ChosenKeys() const;
  /// A played note, for the open note dialog.
  void OnNote(int eventType, int note);
  /// The open note dialog, or null.
  NoteNumberDialog* NoteDialog() const { return m_noteDialog; }
  /// Button 1104: asks for the lowest and the highest key and chooses the size.
  void OnOtherSize();

  void accept() override;

protected:
  bool event(QEvent* event) override;

private:
  void Choose(int keys);
  /// Runs the note dialog with `prompt`; false unless it ends with OK.
  bool AskNote(UINT prompt, int* note);

  QButtonGroup* m_choice;
  QPointer<NoteNumberDialog> m_noteDialog;
  int m_steps;
  int m_keys;
};

} // namespace lesson
