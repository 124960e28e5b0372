#pragma once
// A numbers-only edit with an up-down control beside it: the buttons and the arrow keys step
// the edit's number within the up-down's range; typing may give any number of digits (the
// range bounds only the stepping). [UI thread]

#include <QLineEdit>
#include <QWidget>

class QToolButton;

namespace devicedb::ui {

class NumberEdit;

/// The up-down control attached to a NumberEdit.
class UpDownControl final : public QWidget {
 public:
  UpDownControl(QWidget* parent, NumberEdit& buddy);
  void SetRange(int low, int high);
  /// Steps the buddy's number by `delta` within the range.
  void Step(int delta);

 private:
  NumberEdit& m_buddy;
  int m_low = 0;
  int m_high = 100;
};

class NumberEdit final : public QLineEdit {
 public:
  explicit NumberEdit(QWidget* parent);
  /// The decimal number the text starts with (0 for none).
  int Number() const;
  void SetNumber(int number) { setText(QString::number(number)); }
  void SetUpDown(UpDownControl* upDown) { m_upDown = upDown; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  UpDownControl* m_upDown = nullptr;
};

} // namespace devicedb::ui
