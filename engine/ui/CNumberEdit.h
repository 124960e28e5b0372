#pragma once
// CNumberEdit: a field that shows a MIDI note number as a note name ("C3 [60]") and reads
// back whatever is typed (a name with an octave, or a number) without rewriting it; stepping,
// by its spin (CNumberSpin: the up arrow raises the note), rewrites the text. [UI thread]

#include "engine/ui/NoteNames.h"

#include <QLineEdit>

#include <cstdint>

namespace widgets {
class UpDownControl;
}

namespace engineui {

class CNumberEdit final : public QLineEdit {
 public:
  explicit CNumberEdit(QWidget* parent = nullptr);

  /// Stores `note` and rewrites the text.
  void SetFlag(std::uint8_t note);
  std::uint8_t GetFlag() const { return m_note; }
  /// Moves the note by `delta` within its range and rewrites the text.
  void Step(int delta);
  void SetOctaveStyle(OctaveStyle style) { m_style = style; }
  void SetAllowOff(bool allow) { m_allowOff = allow; }

 private:
  std::uint8_t m_note = 60;
  OctaveStyle m_style = OctaveStyle::C3;
  bool m_allowOff = false;
};

/// Makes `spin` the CNumberSpin of `edit`: each arrow steps the note (up raises it).
void AttachNumberSpin(widgets::UpDownControl& spin, CNumberEdit& edit);

} // namespace engineui
