/*
 * Runs picture buttons whose clickable shape is an outline instead of a rectangle. Create makes a
 * hidden placeholder, and Setup then replaces pictures, outline, command and place in one go and
 * shows the button. Mouse input that misses the outline is handed to the owner. CRgnBtn itself
 * only tracks and paints the pressed state, while CRgnPushButton follows the pointer during a
 * press and sends its command when released inside the outline.
 */
#include "controls/transport/CRgnBtn.h"

#include <QMouseEvent>
#include <QPainter>

#include <optional>

namespace transport {

namespace {

constexpr int kStateCount = 3;
constexpr int kPictureKindPng = 1;

int CountStates(BYTE mask) { return widgets::CountStripStates(mask, kStateNormal, kStateCount); }

/// The first state (0 normal, 1 pressed, 2 disabled) whose bit `mask` sets, or -1.
int FirstState(BYTE mask) {
  for (int state = 0; state < kStateCount; ++state) {
    if (widgets::StripNames(mask, kStateNormal, state)) return state;
  }
  return -1;
}

} // namespace

CRgnBtn::CRgnBtn() : PictureButton(nullptr, widgets::ButtonInput::Window) {}

CRgnBtn::~CRgnBtn() = default;

BOOL CRgnBtn::Create(QWidget* owner, const char* name) {
  if (!owner) return FALSE;
  m_pOwner = owner;
  setParent(owner);
  setObjectName(QString::fromLatin1(name ? name : "CRgnBtn"));
  setAttribute(Qt::WA_NoSystemBackground);
  setCursor(Qt::ArrowCursor);
  // One pixel and hidden until Setup supplies the real place and outline.
  m_rcPlace = QRect(0, 0, 1, 1);
  SetOutline(QRegion(0, 0, 1, 1));
  setGeometry(m_rcPlace);
  hide();
  return TRUE;
}

// Setup calls this first, so that a state the new mask does not name cannot keep a picture from
// the previous setup.
void CRgnBtn::ReleaseAll() {
  ClearOutline();
  for (pictures::CPngImage& image : m_images) image.Release();
}

BOOL CRgnBtn::Setup(int x, int y, CommandCallback callback, const POINT* points, int count,
                    int shape, UINT command, UINT pictureId, BYTE stateMask, int pictureKind) {
  ReleaseAll();
  // Id 0 means no pictures, in which case the size has to come from an outline. No redraw is asked
  // for, since FinishSetup shows the button anyway.
  if (pictureId != 0 && !LoadStatePictures(pictureId, stateMask, pictureKind, 0)) return FALSE;
  return FinishSetup(x, y, std::move(callback), points, count, shape, command, stateMask);
}

BOOL CRgnBtn::Setup(int x, int y, CommandCallback callback, const POINT* points, int count,
                    int shape, UINT command, const pictures::CPngImage* picture, BYTE stateMask) {
  ReleaseAll();
  if (picture && !SplitStatePictures(picture, stateMask, 0)) return FALSE;
  return FinishSetup(x, y, std::move(callback), points, count, shape, command, stateMask);
}

// The common end of both Setup methods. It must follow the loading of the pictures, because
// without an outline the button takes its size from one of them.
BOOL CRgnBtn::FinishSetup(int x, int y, CommandCallback callback, const POINT* points, int count,
                          int shape, UINT command, BYTE stateMask) {
  m_pfnCommand = std::move(callback);
  QRect place;
  if (count > 0) {
    // Points that make no region fail the setup before the command and the place are changed.
    std::optional<QRegion> outline = widgets::OutlineRegion(points, count, shape);
    if (!outline) return FALSE;
    SetOutline(std::move(*outline));
    place = widgets::OutlineExtent(points, count, shape).translated(x, y);
  } else {
    // No outline: the extent of one state picture, the first that the mask names.
    const int state = FirstState(stateMask);
    // A mask that names no state leaves no picture to take the size from. One that names just
    // pressed and disabled uses the pressed picture.
    if (state < 0) return FALSE;
    place = QRect(x, y, m_images[state].GetWidth(), m_images[state].GetHeight());
  }
  m_nCommand = command;
  m_rcPlace = place;
  setGeometry(place);
  // The button set up last lies on top of its siblings, so where rectangles overlap it gets the
  // mouse first and passes on what misses its outline.
  raise();
  show();
  return TRUE;
}

BOOL CRgnBtn::LoadStatePictures(UINT pictureId, BYTE stateMask, int pictureKind, int redraw) {
  // Checked first, so that a mask without states does not load a picture in vain.
  if (CountStates(stateMask) == 0) return FALSE;
  pictures::CPngImage strip;
  const char* type = pictureKind == kPictureKindPng ? pictures::kPngResourceType
                                                    : pictures::BitmapResourceType();
  if (!strip.LoadFromResource(ResourceModule(), pictureId, type)) return FALSE;
  return SplitStatePictures(&strip, stateMask, redraw);
}

// Replaces one state's picture and keeps the button's size; Draw stretches the picture to fit.
BOOL CRgnBtn::SetStatePicture(int state, const pictures::CPngImage* picture) {
  if (state < 0 || state >= 3 || !picture || picture->GetWidth() <= 0) return FALSE;
  if (!m_images[state].LoadFromImage(picture, nullptr)) return FALSE;
  update();
  return TRUE;
}

BOOL CRgnBtn::SplitStatePictures(const pictures::CPngImage* picture, BYTE stateMask, int redraw) {
  if (!picture || picture->GetWidth() <= 0) return FALSE;
  const std::optional<widgets::StripRows> rows =
      widgets::LayoutStrip(stateMask, kStateNormal, kStateCount, picture->GetHeight());
  if (!rows) return FALSE;
  for (int state = 0; state < kStateCount; ++state) {
    const int top = rows->offsets[state];
    // A negative offset marks a state without a row in the strip, and its present picture stays.
    // With a row height of 20, an offset of 40 cuts out rows 40 to 59.
    if (top < 0) continue;
    const RECT area{0, top, picture->GetWidth(), top + rows->rowHeight};
    if (!m_images[state].LoadFromImage(picture, &area)) return FALSE;
  }
  if (redraw == 1) {
    // Enable repaints only when the button was disabled, so Paint is called as well to show the
    // new pictures in either case.
    Enable();
    Paint();
  }
  return TRUE;
}

BOOL CRgnBtn::Show() {
  show();
  return TRUE;
}

BOOL CRgnBtn::Hide() {
  hide();
  return TRUE;
}

BOOL CRgnBtn::Enable() {
  if (m_bDisabled) {
    m_bDisabled = false;
    Paint();
  }
  return TRUE;
}

BOOL CRgnBtn::Disable() {
  if (!m_bDisabled) {
    m_bDisabled = true;
    Paint();
  }
  return TRUE;
}

// Stretches the state's picture over the whole widget but clips it to the outline, so what lies
// behind shows around the shape. The painter is saved and restored because the clip must not
// outlast the call.
void CRgnBtn::Draw(int state, pictures::HDC dc) {
  if (!dc || !dc->painter || state < 0 || state > 2) return;
  QPainter& painter = *dc->painter;
  painter.save();
  ClipToOutline(painter);
  m_images[state].Draw(dc, 0, 0, width(), height());
  painter.restore();
}

// Only schedules a paint, so state may still change within the same handler, and several calls are
// merged into one paint.
void CRgnBtn::Paint() { update(); }

void CRgnBtn::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  pictures::DeviceContext dc;
  dc.painter = &painter;
  // Disabled takes precedence, so a button disabled while pressed shows the disabled picture.
  Draw(m_bDisabled ? 2 : (m_bPressed ? 1 : 0), &dc);
}

void CRgnBtn::AddToolTip(const char* text) { SetToolTipOf(*this, text); }

void CRgnBtn::RemoveToolTip() { SetToolTipOf(*this, nullptr); }

void CRgnBtn::SetToolTipText(const char* text) { AddToolTip(text); }

BOOL CRgnBtn::HitTest(int x, int y) const {
  const QPoint point(x, y);
  if (!InsideOutline(point)) return FALSE;
  // Buttons may overlap with their rectangles: the widget under the point must be this one or
  // a sibling, so that only the outline decides.
  if (!m_pOwner) return TRUE;
  // childAt expects the owner's coordinates and returns the deepest child there. The test fails
  // where the owner has no child under the point, and also on a widget nested inside a sibling.
  const QWidget* under = m_pOwner->childAt(mapTo(m_pOwner, point));
  return under == this || (under && under->parentWidget() == parentWidget());
}

// Without an owner or a callback the command is dropped.
void CRgnBtn::SendCommand(UINT command) {
  if (m_pOwner && m_pfnCommand) m_pfnCommand(command);
}

void CRgnBtn::PassToOwner(const QMouseEvent* event) {
  if (!m_pOwner) return;
  // The event's position is relative to the button and has to be converted to the owner's
  // coordinates.
  PostMouseEvent(*m_pOwner, mapTo(m_pOwner, event->position().toPoint()), *event);
}

void CRgnBtn::OnButtonDown(Qt::KeyboardModifiers, int, int) {
  if (!m_bDisabled) Paint();
}

void CRgnBtn::OnButtonUp(Qt::KeyboardModifiers, int, int) { Paint(); }

void CRgnBtn::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (!HitTest(event->position())) {
    PassToOwner(event);
    return;
  }
  if (m_bDisabled) return;
  m_bPressed = true;
  OnButtonDown(event->modifiers(), event->position().x(), event->position().y());
}

void CRgnBtn::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // A press that began here is finished here even when the pointer has left the outline; without
  // one, a release outside belongs to the owner.
  if (!m_bPressed && !HitTest(event->position())) {
    PassToOwner(event);
    return;
  }
  if (m_bDisabled || !m_bPressed) return;
  m_bPressed = false;
  OnButtonUp(event->modifiers(), event->position().x(), event->position().y());
}

// Losing the focus during a press ends it, so the button does not stay painted as pressed.
void CRgnBtn::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  if (!m_bDisabled && m_bPressed) {
    m_bPressed = false;
    OnButtonUp(Qt::NoModifier, 0, 0);
  }
}

// ---- CRgnPushButton ------------------------------------------------------------------------

void CRgnPushButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // Cleared before the hit test, so that when a press goes to the owner its release goes there
  // too.
  m_bTracking = false;
  if (!HitTest(event->position())) {
    PassToOwner(event);
    return;
  }
  if (m_bDisabled) return;
  m_bTracking = true;
  m_bPressed = true;
  setFocus(Qt::MouseFocusReason);
  Paint();
}

// m_bTracking says that the press began on this button, while m_bPressed follows whether the
// pointer is over it. Sliding off raises the button and sliding back lowers it again, without
// ending the press.
void CRgnPushButton::mouseMoveEvent(QMouseEvent* event) {
  const bool leftDown = event->buttons() & Qt::LeftButton;
  if (!leftDown || !m_bTracking) return;
  const bool over = HitTest(event->position());
  if (!over && m_bPressed) {
    m_bPressed = false;
    Paint();
  } else if (over && !m_bDisabled && !m_bPressed) {
    m_bPressed = true;
    Paint();
  }
}

void CRgnPushButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const bool over = HitTest(event->position());
  // A release over a disabled button ends here, before any command can be sent.
  if (over && m_bDisabled) return;
  if (m_bPressed) {
    m_bPressed = false;
    Paint();
  }
  if (!m_bTracking) {
    PassToOwner(event);
    return;
  }
  // The press is fully wound up before the command goes out, so its handler finds the button
  // raised and may change it; nothing here touches the button afterwards. A release outside the
  // outline cancels the click.
  m_bTracking = false;
  if (over) SendCommand(ReleaseCommand());
}

// Abandons the press without a command; as tracking is off, a release that still follows is passed
// to the owner, unless it lies over the disabled button.
void CRgnPushButton::CancelMode() {
  if (m_bPressed) {
    m_bPressed = false;
    Paint();
  }
  m_bTracking = false;
}

// Goes straight to QWidget, past CRgnBtn's handler, so losing the focus does not end a press that
// is still tracked.
void CRgnPushButton::focusOutEvent(QFocusEvent* event) { QWidget::focusOutEvent(event); }

} // namespace transport
