/*
 * Fills a button's state pictures from resources or from the caller's pixmaps, and restricts its
 * mouse and key input. Resource pictures are recoloured and then copied at their own size; the
 * caller's are only copied, so their greys stay.
 */
#include "widgets/CBitmapBtn.h"

#include "widgets/ButtonPictures.h"
#include "widgets/ProgramPictures.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace widgets {

namespace {

/// A copy of exactly the picture's pixels, through the fitting routine.
QPixmap CopyOf(const QPixmap& picture) { return FitPicture(picture, picture.size(), true); }

} // namespace

CBitmapBtn::CBitmapBtn(QWidget* parent) : PictureButton(parent) {}

// The palette is read at load time, so the stored pixels keep the colours that were current then.
QPixmap CBitmapBtn::LoadPicture(std::uint16_t id) const {
  const QPixmap loaded = BitmapResource(id);
  if (loaded.isNull()) return {};
  return CopyOf(QPixmap::fromImage(MapTo3DColours(loaded.toImage(), palette())));
}

BOOL CBitmapBtn::LoadBitmaps(std::uint16_t normal, std::uint16_t selected, std::uint16_t focused,
                             std::uint16_t disabled) {
  // Clearing comes first, so a normal picture that fails to load does not bring the old ones back;
  // SetBitmaps tests first and then changes nothing.
  ClearPictures();
  const QPixmap normalPicture = LoadPicture(normal);
  if (normalPicture.isNull()) return FALSE;
  SetStatePicture(kPictureNormal, normalPicture);
  BOOL all = TRUE;
  // Indexed by the state constants, so the order must match theirs; normal only fills the first
  // slot.
  const std::uint16_t ids[] = {normal, selected, focused, disabled};
  for (int state = kPictureDown; state <= kPictureDisabled; ++state) {
    if (ids[state] == 0) continue;
    const QPixmap picture = LoadPicture(ids[state]);
    if (picture.isNull()) all = FALSE;
    SetStatePicture(state, picture);
  }
  return all;
}

BOOL CBitmapBtn::SetBitmaps(const QPixmap& normal, const QPixmap& selected, const QPixmap& focused,
                            const QPixmap& disabled) {
  if (normal.isNull()) return FALSE;
  // Copies, so the caller may let its pictures go.
  SetStatePicture(kPictureNormal, CopyOf(normal));
  // A null picture stays null through the copy and replaces whatever the state had.
  SetStatePicture(kPictureDown, CopyOf(selected));
  SetStatePicture(kPictureFocused, CopyOf(focused));
  SetStatePicture(kPictureDisabled, CopyOf(disabled));
  return TRUE;
}

void CBitmapBtn::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && isDown()) return;
  QAbstractButton::mousePressEvent(event);
}

// The base handler is not called, so Space does not click the button; ignoring the event lets the
// same key go on to the parent.
void CBitmapBtn::keyPressEvent(QKeyEvent* event) {
  if (parentWidget()) parentWidget()->setFocus(Qt::OtherFocusReason);
  event->ignore();
}

} // namespace widgets
