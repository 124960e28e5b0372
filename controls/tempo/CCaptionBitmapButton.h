#pragma once
// CCaptionBitmapButton: a bitmap button with its caption drawn over the picture, centred, in
// 8-point Verdana in the labels' colour. [UI thread]

#include "controls/tempo/CBitmapButton.h"

namespace tempo {

class CCaptionBitmapButton final : public CBitmapButton {
 public:
  using CBitmapButton::CBitmapButton;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

} // namespace tempo
