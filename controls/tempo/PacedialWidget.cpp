/*
 * Builds the control's window and keeps the player as the single holder of both values. Button
 * commands and committed box text go out as writes to the player, while the boxes are refilled
 * when an announcement arrives as a posted message. Each refill asks the player for its present
 * value instead of trusting the message, so several queued announcements all end at the newest
 * one. The native handle is made in the constructor, after the boxes exist, because an
 * announcement may refill them from then on.
 */
#include "controls/tempo/PacedialWidget.h"

#include "controls/tempo/CaptionText.h"
#include "controls/tempo/PacedialIds.h"
#include "controls/tempo/PacedialProperties.h"
#include "platform/qtwindow/WindowHandle.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <string>

namespace tempo {

namespace {

const QColor kBackground(231, 234, 241);
const QColor kBoxText(0x99, 0x99, 0x99);

// The base colour equals the window's background, so the box shows no field of its own. The font
// is sized in pixels because the box has a fixed height of 17.
void StyleBox(CValueEdit& box, const QString& tip) {
  QFont font(QStringLiteral("Arial Black"));
  font.setPixelSize(9);
  box.setFont(font);
  QPalette palette = box.palette();
  palette.setColor(QPalette::Text, kBoxText);
  palette.setColor(QPalette::Base, kBackground);
  box.setPalette(palette);
  box.setToolTip(tip);
  box.show();
}

QString Text(unsigned id) { return QString::fromLatin1(PacedialString(id)); }

} // namespace

PacedialWidget::PacedialWidget(QWidget* parent, PacedialPlayer& player) : QWidget(parent), m_player(player) {
  resize(kNaturalSize);
  // An arrow pair spans y 20 to 36, the same 17 rows as its box. The two share row 28, where the
  // down arrow, created later, lies on top.
  MakeArrow(kTransposeUp, 5, 20, true)->setToolTip(Text(206));
  MakeArrow(kTransposeDown, 5, 28, false)->setToolTip(Text(207));
  MakeArrow(kSpeedUp, 118, 20, true)->setToolTip(Text(209));
  MakeArrow(kSpeedDown, 118, 28, false)->setToolTip(Text(208));
  MakeReset(kTransposeReset, 64)->setToolTip(Text(211));
  MakeReset(kSpeedReset, 177)->setToolTip(Text(210));
  const auto edited = [this](unsigned message) { OnEdited(message); };
  m_editTranspose = new CValueEdit(this, kTransposeBox, QRect(19, 20, 45, 17), -kTransposeLimit, kTransposeLimit,
                                   WM_PACE_TRANSPOSE_EDITED, false, edited);
  m_editSpeed = new CValueEdit(this, kSpeedBox, QRect(132, 20, 45, 17), kSpeedMin, kSpeedMax,
                               WM_PACE_SPEED_EDITED, true, edited);
  StyleBox(*m_editTranspose, Text(204));
  StyleBox(*m_editSpeed, Text(205));
  // Announcements tell of changes only, so the first values must be fetched here.
  RefillTranspose();
  RefillSpeed();
  // The handle is what the control posts the player's announcements to.
  qtwindow::HandleOf(this);
}

CAutoRepeatButton* PacedialWidget::MakeArrow(unsigned id, int x, int y, bool up) {
  auto* button = new CAutoRepeatButton(this, id, QRect(x, y, 14, 9), [this](unsigned command) { OnCommand(command); });
  if (up)
    button->LoadBitmaps(kUpArrow, kUpArrowPressed, kUpArrowDisabled);
  else
    button->LoadBitmaps(kDownArrow, kDownArrowPressed, kDownArrowDisabled);
  return button;
}

CCaptionBitmapButton* PacedialWidget::MakeReset(unsigned id, int x) {
  auto* button = new CCaptionBitmapButton(this, id, QRect(x, 20, 39, 17), [this](unsigned command) { OnCommand(command); });
  button->setText(Text(203));
  button->LoadBitmaps(kReset, kResetPressed, kResetDisabled);
  return button;
}

// Relies on each button carrying its decimal id as object name, for example "102".
CBitmapButton* PacedialWidget::Button(unsigned id) const {
  return findChild<CBitmapButton*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

// Each step starts from the player's value, not from the box, so half-typed text has no effect.
// The result is clamped before the write: at transposition 12, up gives min(13, 12) and writes 12
// again.
void PacedialWidget::OnCommand(unsigned id) {
  // The boxes are not changed here; they follow when the player announces the change.
  switch (id) {
    case kTransposeUp:
      m_player.SetTranspose(std::min(m_player.GetTranspose() + 1, kTransposeLimit));
      break;
    case kTransposeDown:
      m_player.SetTranspose(std::max(m_player.GetTranspose() - 1, -kTransposeLimit));
      break;
    case kSpeedUp:
      m_player.SetPlaySpeed(std::min(m_player.GetPlaySpeed(nullptr) + 1, kSpeedMax));
      break;
    case kSpeedDown:
      m_player.SetPlaySpeed(std::max(m_player.GetPlaySpeed(nullptr) - 1, kSpeedMin));
      break;
    case kTransposeReset:
      m_player.SetTranspose(0);
      break;
    case kSpeedReset:
      m_player.SetPlaySpeed(kSpeedDefault);
      break;
    default:
      break;
  }
}

void PacedialWidget::OnEdited(unsigned message) {
  // A refused or failed write leaves the box as typed until the next announcement.
  if (message == WM_PACE_SPEED_EDITED) m_player.SetPlaySpeed(m_editSpeed->Value());
  if (message == WM_PACE_TRANSPOSE_EDITED) m_player.SetTranspose(m_editTranspose->Value());
}

// Passes a bare number; the box adds the sign or percent, so 7 shows as "+7".
void PacedialWidget::RefillTranspose() { m_editTranspose->SetValueText(std::to_string(m_player.GetTranspose())); }

void PacedialWidget::RefillSpeed() { m_editSpeed->SetValueText(std::to_string(m_player.GetPlaySpeed(nullptr))); }

// Takes every posted window message as handled, including those it does not know; other events go
// on to QWidget.
bool PacedialWidget::event(QEvent* event) {
  if (event->type() != qtwindow::MessageEvent::EventType()) return QWidget::event(event);
  const auto* message = static_cast<qtwindow::MessageEvent*>(event);
  if (message->message == WM_PACE_TRANSPOSE_CHANGED) RefillTranspose();
  if (message->message == WM_PACE_SPEED_CHANGED) RefillSpeed();
  return true;
}

void PacedialWidget::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  QAction* properties = menu.addAction(QStringLiteral("Properties"));
  // A menu closed without a choice returns null, which never equals the action.
  if (menu.exec(event->globalPos()) == properties) ShowPacedialProperties(this);
}

void PacedialWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), kBackground);
  // A QRect made from two points includes its bottom right corner, hence the subtracted (1, 1):
  // the area is 100 by 20 pixels.
  DrawCaptionText(painter, Text(201), QRect(QPoint(5, 4), QPoint(105, 24) - QPoint(1, 1)), kCaptionColour,
                  "Verdana", 7, true, false);
  DrawCaptionText(painter, Text(202), QRect(QPoint(120, 4), QPoint(320, 24) - QPoint(1, 1)), kCaptionColour,
                  "Verdana", 7, true, false);
}

} // namespace tempo
