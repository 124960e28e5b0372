/*
 * Turns clicks into slider positions, paints the slider from pictures and pauses playback around a
 * drag. A press is mapped by PointToPos, stops a playing panel, moves the value and only then
 * reaches QSlider, which runs the drag; the release lets QSlider finish before playback resumes.
 * CSliderPanel wraps the slider, passes its commands on and translates Qt's slider actions into
 * scroll codes.
 */
#include "controls/transport/CPictureSlider.h"

#include "pluginsdk/ScrollRules.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionSlider>
#include <QWheelEvent>

namespace transport {

namespace {

constexpr int kTrackStart = 11;  ///< pixels from the left edge to position 0
constexpr int kTrackEnd = 12;    ///< pixels from the right edge to the maximum
constexpr int kNoJumpBottom = 6;  ///< y must not pass the bottom minus this
/// Pure red is transparent in the marker pictures.
constexpr pictures::COLORALPHA kMarkerKey{RGB(255, 0, 0), 0.0f};

bool LoadPicture(pictures::CPngImage& picture, UINT id) {
  return picture.LoadFromResource(ResourceModule(), id, pictures::kPngResourceType);
}

} // namespace

CPictureSlider::CPictureSlider() : QSlider(Qt::Horizontal) {}

BOOL CPictureSlider::Create(const QRect& rect, QWidget* parent, UINT id, UINT channelPictureId,
                            UINT thumbPictureId, CommandCallback callback) {
  pictures::CPngImage strip;
  // Every picture is loaded and cut before the widget gets its parent, so a failure leaves the
  // slider outside the parent's children.
  if (!LoadPicture(m_channel, channelPictureId) || !LoadPicture(m_thumb, thumbPictureId) ||
      !LoadPicture(strip, kMarkerStripPicture))
    return FALSE;
  // Three markers stacked; rows left over at the bottom are not used.
  const int third = strip.GetHeight() / 3;
  // For a strip 32 pixels high each marker gets 10 rows: the end marker 0 to 9, the plain one 10
  // to 19 and the start marker 20 to 29.
  const RECT end{0, 0, strip.GetWidth(), third};
  const RECT plain{0, third, strip.GetWidth(), 2 * third};
  const RECT start{0, 2 * third, strip.GetWidth(), 3 * third};
  if (!m_markerEnd.LoadFromImage(&strip, &end) || !m_markerPlain.LoadFromImage(&strip, &plain) ||
      !m_markerStart.LoadFromImage(&strip, &start))
    return FALSE;
  m_pfnNotify = std::move(callback);
  setParent(parent);
  setObjectName(QStringLiteral("CPictureSlider%1").arg(id));
  setGeometry(rect);
  // A press that QSlider takes to be beside the handle would otherwise page the value after the
  // jump.
  setPageStep(0);
  // Qt no longer clears the widget before a paint, so paintEvent has to provide the whole surface.
  setAttribute(Qt::WA_OpaquePaintEvent);
  show();
  return TRUE;
}

void CPictureSlider::AddToolTip(const char* text) { SetToolTipOf(*this, text); }

void CPictureSlider::RemoveToolTip() { SetToolTipOf(*this, nullptr); }

void CPictureSlider::SetToolTipText(const char* text) { AddToolTip(text); }

// Maps x linearly from the track to 0 .. maximum(); the minimum is not taken into account. With a
// width of 223 the track runs from 11 to 211, so for a maximum of 1000 x = 111 gives 500, and x =
// 5 gives -30, which setValue raises to the minimum.
BOOL CPictureSlider::PointToPos(int x, int y, int* pos) const {
  const int right = width();
  const int bottom = height();
  if (!pos || y < 0 || y > bottom - kNoJumpBottom || x < 0 || x > right) return FALSE;
  const int first = kTrackStart;
  const int last = right - kTrackEnd;
  // A widget of 23 pixels or less has no track, and the division below needs a positive length.
  if (last - first <= 0) return FALSE;
  *pos = static_cast<int>(static_cast<std::int64_t>(maximum()) * (x - first) / (last - first));
  return TRUE;
}

void CPictureSlider::SetMarkers(int start, int end) {
  m_nMarkerStart = start;
  m_nMarkerEnd = end;
  update();
}

void CPictureSlider::ShowMarkers(bool show) {
  m_bShowMarkers = show;
  update();
}

void CPictureSlider::SetMarkerStyle(int style) {
  if (style == m_nMarkerStyle) return;
  m_nMarkerStyle = style;
  update();
}

// Scales each marker by the groove width less 11 pixels: with 200 pixels left and a range of 1000,
// a marker at 250 is drawn 50 pixels from the left of `area`.
void CPictureSlider::DrawMarkers(pictures::HDC dc, RECT area) const {
  const std::int64_t w = area.right - area.left - kTrackStart;
  // Taken in 64 bits, so neither the difference nor the products of position and width can
  // overflow; an empty range leaves before the division.
  const std::int64_t range = static_cast<std::int64_t>(maximum()) - minimum();
  if (range <= 0) return;
  // An end marker beyond the slider's maximum is drawn at the maximum.
  const int end = std::min(m_nMarkerEnd, maximum());
  const int startX = static_cast<int>(m_nMarkerStart * w / range + area.left);
  const int endX = static_cast<int>(end * w / range + area.left);
  const bool distinct = m_nMarkerStyle == 1;
  const pictures::CPngImage& startPicture = distinct ? m_markerStart : m_markerPlain;
  const pictures::CPngImage& endPicture = distinct ? m_markerEnd : m_markerPlain;
  startPicture.Draw(dc, startX, area.bottom - startPicture.GetHeight(), 1.0f, &kMarkerKey, 1);
  endPicture.Draw(dc, endX, area.bottom - endPicture.GetHeight(), 1.0f, &kMarkerKey, 1);
}

void CPictureSlider::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  pictures::DeviceContext dc;
  dc.painter = &painter;
  QStyleOptionSlider option;
  initStyleOption(&option);
  // The style also tells QSlider where the handle is when the mouse is pressed, so the painted
  // thumb and the part that can be dragged agree.
  const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
  const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
  m_channel.Draw(&dc, 0, 0);
  m_thumb.Draw(&dc, handle.x(), handle.y(), handle.width(), handle.height());
  if (m_bShowMarkers)
    DrawMarkers(&dc, RECT{groove.left(), groove.top(), groove.left() + groove.width(), height()});
}

// A slider without a parent counts as not playing.
bool CPictureSlider::PanelIsPlaying() const { return parentWidget() && ParentIsPlaying(parentWidget()); }

void CPictureSlider::mousePressEvent(QMouseEvent* event) {
  int pos = 0;
  if (event->button() == Qt::LeftButton &&
      PointToPos(static_cast<int>(event->position().x()), static_cast<int>(event->position().y()), &pos)) {
    // The flag allows one stop command per drag and tells the release that playback is to be
    // resumed. A drag begun while the player stands still leaves it unset, so its release starts
    // nothing.
    if (!m_bStoppedPlayback && m_pfnNotify && PanelIsPlaying()) {
      m_bStoppedPlayback = true;
      m_pfnNotify(kCommandStop);
    }
    setValue(pos);
  }
  // Called after the jump, so that QSlider finds the handle at its new place and begins a drag
  // from there.
  QSlider::mousePressEvent(event);
}

void CPictureSlider::mouseReleaseEvent(QMouseEvent* event) {
  // Ending the drag first lets the panel's end-of-scroll notification go out before the play
  // command.
  QSlider::mouseReleaseEvent(event);
  // The drag has ended: playback that it stopped starts again.
  if (m_bStoppedPlayback && m_pfnNotify && !PanelIsPlaying()) {
    m_bStoppedPlayback = false;
    m_pfnNotify(kCommandPlay);
  }
}

// Accepting the event without acting on it keeps the wheel from moving the slider and from
// reaching the parent.
void CPictureSlider::wheelEvent(QWheelEvent* event) { event->accept(); }

// ---- CSliderPanel --------------------------------------------------------------------------

CSliderPanel::CSliderPanel() = default;

BOOL CSliderPanel::Create(const QRect& rect, QWidget* parent, UINT id, UINT channelPictureId,
                          UINT thumbPictureId, CommandCallback callback) {
  if (!parent) return FALSE;
  setParent(parent);
  setGeometry(rect);
  setAttribute(Qt::WA_NoSystemBackground);
  show();
  m_pfnNotify = std::move(callback);
  // Reads m_pfnNotify at the time of the call and drops commands while the panel has no parent.
  const auto forward = [this](UINT command) {
    if (m_pfnNotify && parentWidget()) m_pfnNotify(command);
  };
  // The slider is a member as well as a Qt child. Members are destroyed before QWidget deletes its
  // children, and the slider leaves the child list then, so it is not deleted twice.
  if (!m_slider.Create(QRect(QPoint(0, 0), rect.size()), this, id, channelPictureId,
                       thumbPictureId, forward))
    return FALSE;
  // Qt emits this signal after setting the slider position but before updating the value, so
  // sliderPosition() is the one to report. Actions without a scroll code are dropped. Calling
  // Create again would connect a second time and double the notifications.
  connect(&m_slider, &QAbstractSlider::actionTriggered, this, [this](int action) {
    const int code = pluginsdk::ScrollCodeOfAction(action);
    if (code >= 0 && m_scrollNotify) m_scrollNotify(code, m_slider.sliderPosition());
  });
  connect(&m_slider, &QAbstractSlider::sliderReleased, this, [this] {
    if (m_scrollNotify) m_scrollNotify(SB_ENDSCROLL, m_slider.value());
  });
  return TRUE;
}

BOOL CSliderPanel::ShowPanel(int showCommand) {
  setVisible(showCommand != 0);
  m_slider.setVisible(showCommand != 0);
  return TRUE;
}

} // namespace transport
