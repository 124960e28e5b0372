/*
 * Ties a Qt button to a command callback and paints it from one of three pictures. Clicks and
 * subclasses both report through SendCommand, which does nothing when no callback was given.
 */
#include "controls/tempo/CBitmapButton.h"

#include "controls/tempo/PacedialIds.h"

#include <QPainter>

namespace tempo {

CBitmapButton::CBitmapButton(QWidget* parent, unsigned id, const QRect& geometry, CommandCallback command)
    : QAbstractButton(parent), m_id(id), m_command(std::move(command)) {
  setObjectName(QString::number(id));
  setGeometry(geometry);
  // Without focus of its own, a clicked button does not take the focus from a value box that is
  // being edited.
  setFocusPolicy(Qt::NoFocus);
  connect(this, &QAbstractButton::clicked, this, [this] { SendCommand(); });
}

BOOL CBitmapButton::LoadBitmaps(unsigned normal, unsigned pressed, unsigned disabled) {
  const char* type = pictures::BitmapResourceType();
  // The && chain stops at the first failure, so the pictures after it are not loaded.
  const bool ok = m_normal.LoadFromResource(kPacedialModule, normal, type) &&
                  m_pressed.LoadFromResource(kPacedialModule, pressed, type) &&
                  m_disabled.LoadFromResource(kPacedialModule, disabled, type);
  update();
  return ok ? TRUE : FALSE;
}

void CBitmapButton::SendCommand() const {
  if (m_command) m_command(m_id);
}

void CBitmapButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  pictures::DeviceContext dc;
  dc.painter = &painter;
  // Disabled is tested first and wins over pressed.
  const pictures::CPngImage& picture = !isEnabled() ? m_disabled : isDown() ? m_pressed : m_normal;
  picture.Draw(&dc, 0, 0, width(), height());
}

} // namespace tempo
