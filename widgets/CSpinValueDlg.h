#pragma once
// CSpinValueDlg: the "Repeat" dialog (13020): a range to copy (From, To), a place to paste it
// (Insert Location), each as measure, beat and tick, and a number of repeats (1 to 9999).
// Spinning From past To drags To along, spinning To before From drags From back, and Insert
// Location never stays before them. OK hands the three positions in ticks to one of two
// operations of a derived class: a failure shows the command-failure message and closes, a
// positive result keeps the dialog open, 0 closes it. Controls carry their ids as object
// names: edits 13021-13037 (odd) with spins 13022-13038, the count edit 13039 and spin
// 13040. Its message boxes take their caption from the program's texts. [UI thread]

#include "platform/com/HResult.h"
#include "widgets/CPositionEditGroup.h"

#include <QDialog>
#include <QEvent>

#include <memory>
#include <string>

class QLineEdit;

namespace app {
class UpDownControl;
}

namespace widgets {

class IWidgetTexts;

class CSpinValueDlg : public QDialog {
 public:
  /// The private message a spin of From (0) or To (1) posts to the dialog.
  static constexpr int kPositionChangedEvent = QEvent::User + 151;  // message 1175, user + 151
  static constexpr UINT kMinRepeats = 1;
  static constexpr UINT kMaxRepeats = 9999;
  /// The positions in the group, in order.
  enum Position : int { kFrom = 0, kTo = 1, kInsert = 2 };

  /// A dialog working on `owner` (none: OK fails), keeping `text` for the derived class;
  /// `mode` 0 selects RepeatOperation0, anything else RepeatOperation1. `texts` must outlive
  /// the dialog.
  CSpinValueDlg(pluginclients::COMPSDoc* owner, std::string text, int mode, const IWidgetTexts& texts,
                QWidget* parent = nullptr);
  ~CSpinValueDlg() override;

  UINT Repeats() const { return m_repeats; }
  const std::string& Text() const { return m_text; }
  app::CPositionEditGroup* Positions() const { return m_positions.get(); }
  /// Reads the positions and runs the operation of the mode; E_FAIL without owner or group.
  HRESULT Execute();
  void accept() override;

 protected:
  virtual HRESULT RepeatOperation0(LONG from, LONG to, LONG insert);
  virtual HRESULT RepeatOperation1(LONG from, LONG to, LONG insert);
  pluginclients::COMPSDoc* Owner() const { return m_owner; }
  const IWidgetTexts& Texts() const { return m_texts; }

  bool event(QEvent* event) override;

 private:
  /// The posted message: wParam 0 after From moved, 1 after To moved.
  class PositionChanged;
  void BuildControls();
  void OnPositionChanged(int which);
  /// Takes the count from its edit; false (after the range message) when it is out of range.
  bool ReadRepeats();

  pluginclients::COMPSDoc* m_owner;
  const IWidgetTexts& m_texts;
  std::string m_text;
  int m_mode;
  UINT m_repeats = 1;
  std::unique_ptr<app::CPositionEditGroup> m_positions;
  QLineEdit* m_repeatsEdit = nullptr;
  app::UpDownControl* m_repeatsSpin = nullptr;
};

} // namespace widgets
