#pragma once
// CValueEdit: the value box of the tempo and transpose control. It takes only digits, '-',
// '+', '%' and the editing keys (others beep and are not inserted); the first character taken
// saves the text shown, so that Escape can put it back. Tab and Enter end the edit and send
// the box's commit message to its owner at once; Escape restores the saved text and then ends
// the edit the same way; losing the focus while editing ends it with the message posted.
// [UI thread]

#include <QLineEdit>

#include <functional>
#include <string>

namespace tempo {

/// Receives a value box's commit message.
using CommitCallback = std::function<void(unsigned message)>;

class CValueEdit final : public QLineEdit {
 public:
  /// A box under `parent` at `geometry` holding minimum .. maximum, reporting `commitMessage`
  /// to `commit`; `percent` formats "85%", else signed ("+7", "0", "-5").
  CValueEdit(QWidget* parent, unsigned id, const QRect& geometry, int minimum, int maximum,
             unsigned commitMessage, bool percent, CommitCallback commit);

  /// Shows the number at the start of `text` (0 when none), limited to the box's range, in
  /// the box's format.
  void SetValueText(const std::string& text);
  /// The number at the start of the text shown, limited to the box's range.
  int Value() const;
  bool Editing() const { return m_editing; }
  /// Replaces what sounds for a refused character (the default is the platform's beep).
  void SetBeep(std::function<void()> beep) { m_beep = std::move(beep); }

  /// The number at the start of `text` as the C library reads it, saturated to the int range
  /// instead of overflowing; 0 when there is none.
  static int LeadingNumber(const std::string& text);

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  /// Whether `key` (with its text) is one the box takes.
  static bool Accepted(const QKeyEvent& key);
  /// Ends the edit: the saved text is dropped and the commit message sent or posted.
  void EndEdit(bool post);

  int m_minimum;
  int m_maximum;
  unsigned m_commitMessage;
  bool m_percent;
  CommitCallback m_commit;
  std::function<void()> m_beep;
  bool m_editing = false;
  std::string m_saved;
};

} // namespace tempo
