#pragma once
// CPressBitmapBtn: a picture button that reports its press and its release (the speaker
// buttons that play a note while held). [UI thread]

#include "widgets/CBitmapBtn.h"

#include <functional>

namespace engineui {

class CPressBitmapBtn final : public widgets::CBitmapBtn {
 public:
  using Handler = std::function<void()>;
  explicit CPressBitmapBtn(QWidget* parent = nullptr) : widgets::CBitmapBtn(parent) {}
  void SetHandlers(Handler pushed, Handler unpushed);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  Handler m_pushed;
  Handler m_unpushed;
  bool m_held = false;
};

} // namespace engineui
