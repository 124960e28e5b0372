#pragma once
// CBitmapBtn: a push button drawn from four pictures (normal, selected, focused, disabled),
// with a tool tip over the whole button. A press while the button is shown pushed is ignored,
// and the button never keeps the keyboard: a key hands the focus to its parent. [UI thread]

#include "platform/com/WinTypes.h"
#include "widgets/PictureButton.h"

#include <cstdint>

namespace widgets {

class CBitmapBtn : public PictureButton {
 public:
  explicit CBitmapBtn(QWidget* parent = nullptr);

  /// Loads the pictures of the program's resources numbered `normal`.. (0: none) as the
  /// four states, their grey shades in the button's current 3D colours. 1 when every requested picture loaded; 0 at once when the normal one does
  /// not (nothing else is tried); 0 when another failed, the ones that loaded kept.
  BOOL LoadBitmaps(std::uint16_t normal, std::uint16_t selected = 0, std::uint16_t focused = 0,
                   std::uint16_t disabled = 0);
  /// The same from pictures the caller keeps (null pictures: none); 0 without a normal one.
  BOOL SetBitmaps(const QPixmap& normal, const QPixmap& selected = {}, const QPixmap& focused = {},
                  const QPixmap& disabled = {});
  void SetToolTipText(const QString& text) { setToolTip(text); }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  /// Resource `id` in the 3D colours; null when the program has no such picture.
  QPixmap LoadPicture(std::uint16_t id) const;
};

} // namespace widgets
