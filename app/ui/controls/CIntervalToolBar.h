#pragma once
// CIntervalToolBar: the data-entry tool bar that ends in an "Interval" field, the spacing in
// ticks of the events the editors insert. The field takes digits only and never shows 0:
// its spin turns 0 into 1 and leaving it empty or at 0 writes "1". [UI thread]

#include "views/ui/controls/CInPlaceEdit.h"

#include <QToolBar>

class QLabel;

namespace app {

class UpDownControl;

/// The interval field's edit: on losing the focus an empty or zero text becomes "1".
class CIntervalEdit final : public views::CInPlaceEdit {
 protected:
  void focusOutEvent(QFocusEvent* event) override;
};

class CIntervalToolBar final : public QToolBar {
 public:
  using QToolBar::QToolBar;

  /// Appends the label "Interval", the edit `editId` and its spin `spinId` after the bar's
  /// buttons, 130 pixels for label and edit. FALSE at the first part that cannot be made
  /// (the parts made stay).
  BOOL CreateIntervalControl(UINT editId, UINT spinId);
  /// The field read as a decimal number (0 for text that is no number); 480 without the field.
  int GetInterval() const;
  /// Writes `n` into the field; nothing without the field.
  void SetInterval(int n);

  CIntervalEdit* Edit() const { return m_edit; }
  UpDownControl* Spin() const { return m_spin; }

 private:
  void OnSpin(int delta);

  CIntervalEdit* m_edit = nullptr;
  UpDownControl* m_spin = nullptr;
  QLabel* m_label = nullptr;
  QFont m_labelFont;
};

} // namespace app
