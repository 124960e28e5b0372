#pragma once
// The window of the tempo and transpose control: the "Transpose" and "Tempo" groups, each with
// a value box, an up and a down arrow that repeat while held and a "Reset" button. Buttons and
// typed values write through the control's player operations; the boxes follow the player's
// announcements (messages 1044 and 1045 posted to the window's handle). Its context menu holds
// the control's "Properties" command. [UI thread]

#include "controls/tempo/CAutoRepeatButton.h"
#include "controls/tempo/CCaptionBitmapButton.h"
#include "controls/tempo/CValueEdit.h"

#include <QWidget>

namespace tempo {

/// What the window asks of its control: the player operations.
class PacedialPlayer {
 public:
  /// The master transposition in semitones; 0 when not connected or the read fails.
  virtual int GetTranspose() = 0;
  /// Writes the transposition unless the player's transposition lock reads non-zero.
  virtual BOOL SetTranspose(int semitones) = 0;
  /// The playback speed in percent and its flag word; 100 (flag 0) when unknown.
  virtual int GetPlaySpeed(DWORD* flag) = 0;
  /// Writes the speed with flag word 0.
  virtual BOOL SetPlaySpeed(int percent) = 0;

 protected:
  ~PacedialPlayer() = default;
};

class PacedialWidget final : public QWidget {
 public:
  /// The size the control asks for: both groups and their buttons.
  static constexpr QSize kNaturalSize{220, 42};

  /// Creates the children and fills the boxes from `player`, which outlives the window.
  PacedialWidget(QWidget* parent, PacedialPlayer& player);

  QSize sizeHint() const override { return kNaturalSize; }

  /// Runs the command of button `id` (102 .. 107).
  void OnCommand(unsigned id);

  CValueEdit* TransposeBox() const { return m_editTranspose; }
  CValueEdit* SpeedBox() const { return m_editSpeed; }
  /// The button of child id `id`, or null.
  CBitmapButton* Button(unsigned id) const;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  CAutoRepeatButton* MakeArrow(unsigned id, int x, int y, bool up);
  CCaptionBitmapButton* MakeReset(unsigned id, int x);
  /// Handles the commit messages of the boxes (1046, 1047).
  void OnEdited(unsigned message);
  void RefillTranspose();
  void RefillSpeed();

  PacedialPlayer& m_player;
  CValueEdit* m_editTranspose = nullptr;
  CValueEdit* m_editSpeed = nullptr;
};

} // namespace tempo
