#pragma once
// The window of the image button: it draws the picture of its visual state (up, hover, down),
// follows the mouse (a press, moving in and out, the release) and reports clicks and the
// space and Enter keys to its control. [UI thread]

#include "controls/host/PageControlWidget.h"

#include <QWidget>

#include <functional>

namespace button {

/// What the window asks of its control.
class NerbButtonOwner {
 public:
  /// Draws the picture of `state` stretched over `area`.
  virtual void DrawState(QPainter& painter, int state, const QRect& area) = 0;
  /// The button was clicked (released inside after a press on it) or its key released.
  virtual void OnSelect() = 0;

 protected:
  ~NerbButtonOwner() = default;
};

class NerbButtonWidget final : public pagehost::PageControlWidget {
 public:
  NerbButtonWidget(QWidget* parent, NerbButtonOwner& owner);

  /// The visual state: 0 up, 1 hover, 2 down.
  int ImageState() const { return m_state; }
  /// Whether the left button went down on the button and was not released yet.
  bool Pressed() const { return m_pressed; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void SetImageState(int state);

  NerbButtonOwner& m_owner;
  int m_state = 0;
  bool m_pressed = false;
};

} // namespace button
