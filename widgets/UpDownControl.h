#pragma once
// UpDownControl: the small pair of arrow buttons beside a number field. It keeps no value of
// its own: each click reports a change to its owner the way the platform's up-down control
// does, -1 for the up arrow and +1 for the down arrow, and the owner decides what the field
// shows. The arrows' object names are "up" and "down". [UI thread]

#include <QWidget>

#include <functional>

class QToolButton;

namespace widgets {

class UpDownControl final : public QWidget {
 public:
  /// What a click reports: the change (-1 up, +1 down).
  using Change = std::function<void(int delta)>;

  explicit UpDownControl(QWidget* parent = nullptr);

  void SetChange(Change change) { m_change = std::move(change); }
  /// Reports `delta` as a click would. [UI thread]
  void Step(int delta);

 private:
  QToolButton* AddArrow(const char* name, Qt::ArrowType arrow, int delta);

  Change m_change;
};

} // namespace widgets
