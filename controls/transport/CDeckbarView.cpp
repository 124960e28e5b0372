/*
 * Builds and runs the transport panel: region buttons, the location display, the slider and the
 * painted background, all placed by the panel pattern. CreateIn makes the view and OnCreate fills
 * it, but the player's messages reach it only after OnInitialUpdate has registered its window with
 * the document. From then on they arrive as Qt events and go to HandleMessage, while clicks come
 * back through command callbacks into OnCommand. Enabled states, pictures and visibility are
 * derived from the document's transport state and the pattern. In the page picture pattern the
 * small Play and Stop buttons also receive pictures read asynchronously through the document.
 */
#include "controls/transport/CDeckbarView.h"

#include "controls/transport/CBaseFrame.h"
#include "controls/transport/CDeckbarDocument.h"
#include "controls/transport/CMainFrame.h"
#include "controls/transport/DeckbarIds.h"
#include "platform/qtwindow/WindowHandle.h"
#include "shared/pictures/PictureText.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace transport {

namespace {

/// The location display's text colour, also its editor's.
constexpr COLORREF kDisplayText = RGB(132, 132, 132);
/// The caption's text colour.
const QColor kCaptionText(150, 150, 170);
/// The location buttons step every 200 ms and switch to measures after 1000 ms.
constexpr UINT kAccelStepMs = 200;
constexpr UINT kAccelThresholdMs = 1000;
constexpr int kPictureKindPng = 1;
/// The slider's range before a song end is known.
constexpr int kDefaultRange = 11520;

/// A font from four strings of the table: height (negative: pixels of the characters),
/// weight, character set (not used: the face covers it) and face.
QFont FontFromStrings(unsigned firstId) {
  // The face is the fourth string of the group, hence the offset 3; height and weight are the
  // first and second.
  QFont font(pictures::TextFromLegacy(DeckbarString(firstId + 3)));
  const int height = std::atoi(DeckbarString(firstId));
  // Only the magnitude counts, so "-13" gives 13 pixels. A height of 0, which atoi also returns
  // for text without a number, becomes 12 because Qt needs a pixel size above zero.
  font.setPixelSize(height == 0 ? 12 : std::abs(height));
  // The table's weights (400 normal, 700 bold) are the scale Qt's weights use.
  font.setWeight(static_cast<QFont::Weight>(std::clamp(std::atoi(DeckbarString(firstId + 1)), 100, 900)));
  return font;
}

/// The four-point outline of a button of `size`.
std::array<POINT, 4> Outline(QSize size) {
  // The corners run around the rectangle from the top left, as a polygon region needs them; the
  // far corners lie at the full width and height.
  const LONG w = size.width(), h = size.height();
  return {POINT{0, 0}, POINT{w, 0}, POINT{w, h}, POINT{0, h}};
}

// Decides which entries of m_buttons are filled. Any widget not excluded here is created as a
// button, so a new widget that is not one must be added to this list.
bool IsButton(PanelWidget widget) {
  return widget != kLocationDisplayWidget && widget != kSliderWidget && widget != kSpeedCaption;
}

/// The tool tip of each button (0: none).
unsigned ToolTipOf(PanelWidget widget) {
  // The large and small forms of Play and of Stop share a text. A button without a case, such as
  // kGoToStart, gets no tip.
  switch (widget) {
    case kLargePlay:
    case kSmallPlay: return kStrTipPlay;
    case kRecordButton: return kStrTipRecord;
    case kLargeStop:
    case kSmallStop: return kStrTipStop;
    case kRewind: return kStrTipRewind;
    case kFastForward: return kStrTipFastForward;
    case kHalfSpeed: return kStrTipHalfSpeed;
    case kFullSpeed: return kStrTipFullSpeed;
    case kLoopButton: return kStrTipLoop;
    case kLocationForward: return kStrTipLocationForward;
    case kLocationBack: return kStrTipLocationBack;
    case kLoopStart: return kStrTipLoopStart;
    case kLoopEnd: return kStrTipLoopEnd;
    default: return 0;
  }
}

} // namespace

/// The location display's conversions, through the document's player.
class CDeckbarView::Converter final : public LocationConverter {
 public:
  // Holds a reference only, so the document has to outlive the view that owns this converter.
  explicit Converter(CDeckbarDocument& document) : m_document(document) {}
  BOOL TimeToMeasureBeat(std::int64_t time, int* measure, int* beat, int* tick) override {
    // The document works with long and the display with int. The values are handed over only after
    // a successful conversion, so a failure leaves the outputs alone.
    long m = 0, b = 0, t = 0;
    if (!m_document.TimeToMeasure(time, &m, &b, &t)) return FALSE;
    *measure = static_cast<int>(m);
    *beat = static_cast<int>(b);
    *tick = static_cast<int>(t);
    return TRUE;
  }
  BOOL MeasureBeatToTime(std::int64_t* time, int measure, int beat, int tick) override {
    return m_document.MeasureToTime(measure, beat, tick, time);
  }

 private:
  CDeckbarDocument& m_document;
};

CBaseView* CDeckbarView::CreateIn(CBaseFrame* frame, CBaseDoc* document) {
  auto* deckbar = dynamic_cast<CDeckbarDocument*>(document);
  if (!frame || !deckbar) return nullptr;
  auto* view = new CDeckbarView(frame, deckbar);
  // On failure the half-built view is deleted here, and its destructor still unregisters the
  // window and cancels picture reads. On success the caller gets a view that has not had its
  // initial update.
  if (!view->OnCreate()) {
    delete view;
    return nullptr;
  }
  return view;
}

CDeckbarView::CDeckbarView(QWidget* frame, CDeckbarDocument* document)
    : CBaseView(frame, document), m_document(document) {
  // The attribute set below obliges paintEvent to cover every pixel itself, since Qt no longer
  // clears the area.
  setObjectName(QStringLiteral("CDeckbarView"));
  // The background picture covers the whole panel; nothing is erased under it.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

CDeckbarView::~CDeckbarView() {
  // The window is unregistered first, so the player's threads stop posting to a view that is going
  // away. The picture callbacks capture this view and must not run after it, so their reads are
  // cancelled too.
  m_document->SetViewWindow(nullptr);
  m_document->CancelPictureReads();
}

// The order matters: the pattern decides the panel size, the size decides every widget's place,
// and the fonts and the converter must exist before the location display is given pointers to
// them.
BOOL CDeckbarView::OnCreate() {
  m_pattern = m_document->GetPanelPattern();
  // The view sits in a frame and the frame in the control, so the control is the grandparent.
  // Without one the view's own size is used.
  const QWidget* control = parentWidget() ? parentWidget()->parentWidget() : nullptr;
  const QSize client = control ? control->size() : size();
  m_panelSize = transport::PanelSize(m_pattern, client);
  // An id of 0 means the pattern has no background picture and is not an error; a picture that is
  // named but cannot be loaded fails the creation.
  if (const UINT background = BackgroundPicture(m_pattern);
      background && !m_background.LoadFromResource(ResourceModule(), background, pictures::kPngResourceType))
    return FALSE;
  resize(m_panelSize);
  m_displayFont = FontFromStrings(kStrDisplayFont);
  m_editorFont = FontFromStrings(kStrEditorFont);
  m_captionFont = FontFromStrings(kStrCaptionFont);
  m_converter = std::make_unique<Converter>(*m_document);
  if (!CreateButtons() || !CreateLocationWidgets()) return FALSE;
  AddToolTips();
  return TRUE;
}

// Works in two passes: the first creates the button objects, the second gives them place, picture
// and state.
BOOL CDeckbarView::CreateButtons() {
  for (int i = 0; i < kPanelWidgetCount; ++i) {
    const auto widget = static_cast<PanelWidget>(i);
    if (!IsButton(widget)) continue;
    std::unique_ptr<CRgnPushButton> button;
    // The class chosen here is relied on by RecreateButton, which casts the two location buttons
    // to CRgnAccelButton without a check.
    if (widget == kRewind || widget == kFastForward) {
      auto repeat = std::make_unique<CRgnRepeatButton>();
      repeat->SetStopWhileHeld(true);
      button = std::move(repeat);
    } else if (widget == kLocationForward || widget == kLocationBack) {
      button = std::make_unique<CRgnAccelButton>();
    } else {
      button = std::make_unique<CRgnPushButton>();
    }
    if (!button->Create(this, "CRgnPushButton")) return FALSE;
    // Lets eventFilter see presses on the button, which do not arrive at the view's own
    // mousePressEvent.
    button->installEventFilter(this);
    m_buttons[widget] = std::move(button);
  }
  const bool playing = m_document->IsPlaying();
  // Must be set before the second pass, because ShownNow uses it to choose between the small Play
  // and Stop buttons.
  m_playingShown = playing;
  for (int i = 0; i < kPanelWidgetCount; ++i) {
    const auto widget = static_cast<PanelWidget>(i);
    if (!IsButton(widget)) continue;
    // Only these three have an "on" picture chosen by state. The small Play button shows the state
    // by giving way to Stop.
    const bool on = (widget == kLargePlay && playing) || (widget == kRecordButton && m_document->IsRecordOn()) ||
                    (widget == kLoopButton && m_document->IsLoopOn());
    RecreateButton(widget, on);
  }
  // Started after the buttons are set up, so that an arriving page picture replaces the one from
  // the resources and not the other way round.
  if (m_pattern == kPagePicturePattern) {
    StartPagePictures(kSmallPlay);
    StartPagePictures(kSmallStop);
  }
  return TRUE;
}

BOOL CDeckbarView::CreateLocationWidgets() {
  pictures::CPngImage displayBackground;
  if (!displayBackground.LoadFromResource(ResourceModule(), WidgetPicture(kLocationDisplayWidget, m_pattern),
                                          pictures::kPngResourceType) ||
      !m_locationDisplay.Create(this, WidgetPlace(kLocationDisplayWidget, m_pattern, m_panelSize), kCmdLocationDisplay,
                                kDisplayText, kDisplayText, &displayBackground, &m_displayFont, &m_editorFont,
                                m_converter.get()))
    return FALSE;
  m_locationDisplay.SetValueChangeEntry(
      [this](UINT id, int kind, std::int64_t value, BOOL notify) { OnValueChange(id, kind, value, notify); });
  m_locationDisplay.SetLocation(0, FALSE);
  m_locationDisplay.setVisible(WidgetShown(kLocationDisplayWidget, m_pattern));
  // The two edit fields are widgets of their own and receive their own presses, so filtering the
  // display alone would miss clicks on them.
  for (QWidget* part : {static_cast<QWidget*>(&m_locationDisplay), static_cast<QWidget*>(&m_locationDisplay.MeasureField()),
                        static_cast<QWidget*>(&m_locationDisplay.BeatField())})
    part->installEventFilter(this);

  if (!m_slider.Create(WidgetPlace(kSliderWidget, m_pattern, m_panelSize), this, kCmdSlider,
                       WidgetPicture(kSliderWidget, m_pattern), 3045, [this](UINT command) { OnCommand(command); }))
    return FALSE;
  m_slider.SetScrollNotify([this](int code, int position) { OnSliderScroll(code, position); });
  if (m_pattern != 0) m_slider.Slider().ShowMarkers(false);
  // Provisional range and position, giving the slider valid limits before the loop range is
  // refreshed.
  m_slider.Slider().setRange(0, kDefaultRange);
  m_slider.Slider().setValue(0);
  RefreshLoopRange();
  m_slider.ShowPanel(WidgetShown(kSliderWidget, m_pattern) ? 1 : 0);
  m_slider.Slider().installEventFilter(this);
  return TRUE;
}

void CDeckbarView::AddToolTips() {
  for (int i = 0; i < kPanelWidgetCount; ++i) {
    const auto widget = static_cast<PanelWidget>(i);
    if (CRgnPushButton* button = Button(widget); button && ToolTipOf(widget)) button->AddToolTip(DeckbarString(ToolTipOf(widget)));
  }
  m_locationDisplay.AddToolTip(DeckbarString(kStrTipLocation));
  m_slider.Slider().AddToolTip(DeckbarString(kStrTipSlider));
  m_toolTipsActive = true;
}

// Gives null for an index outside the table and for the widgets that are not buttons, so callers
// looping over all widgets have to test the result.
CRgnPushButton* CDeckbarView::Button(PanelWidget widget) const {
  return widget >= 0 && widget < kPanelWidgetCount ? m_buttons[widget].get() : nullptr;
}

bool CDeckbarView::ShownNow(PanelWidget widget) const {
  // The pattern has the first word: a widget it leaves out stays hidden whatever the player does.
  if (!WidgetShown(widget, m_pattern)) return false;
  // The small Play and Stop buttons share their place: Stop shows while the player plays.
  if (widget == kSmallPlay) return !m_playingShown;
  if (widget == kSmallStop) return m_playingShown;
  return true;
}

// Sets up the existing object again instead of replacing it, so its event filter and the pointer
// in m_buttons stay valid. Used for the first setup as well as for a change of the on state.
void CDeckbarView::RecreateButton(PanelWidget widget, bool on) {
  CRgnPushButton* button = Button(widget);
  if (!button) return;
  const QRect place = WidgetPlace(widget, m_pattern, m_panelSize);
  const std::array<POINT, 4> outline = Outline(place.size());
  const auto callback = [this](UINT command) { OnCommand(command); };
  const UINT picture = WidgetPicture(widget, m_pattern, on);
  const UINT command = WidgetCommand(widget, m_pattern);
  if (widget == kLocationForward || widget == kLocationBack) {
    const UINT step = widget == kLocationForward ? kCmdBeatForward : kCmdBeatBack;
    // The button gets two commands: `step` for single beats and `command` from the pattern's
    // table. The 1000 ms threshold equals five steps of 200 ms.
    static_cast<CRgnAccelButton*>(button)->Setup(place.x(), place.y(), callback, outline.data(), 4, kShapePolygon, command,
                                                 picture, WidgetStates(widget), kPictureKindPng, kAccelStepMs,
                                                 kAccelThresholdMs, step);
  } else {
    button->Setup(place.x(), place.y(), callback, outline.data(), 4, kShapePolygon, command, picture,
                  WidgetStates(widget), kPictureKindPng);
  }
  // Enabled state and visibility are applied after each setup, so they follow the current
  // transport state and not whatever the setup leaves.
  ApplyEnabledState(widget);
  if (ShownNow(widget))
    button->Show();
  else
    button->Hide();
}

// Expects a widget that has a button; the pointer is not tested here.
void CDeckbarView::ApplyEnabledState(PanelWidget widget) {
  CRgnPushButton* button = Button(widget);
  bool enabled = true;
  switch (widget) {
    case kLoopButton:
    case kLoopStart:
    // The loop controls are locked as soon as the record bit is set, even with the player stopped.
    // With a transport word of 0x02 they are disabled while Rewind still works; with 0x03 both are
    // disabled.
    case kLoopEnd: enabled = !m_document->IsRecordOn(); break;
    case kGoToStart:
    case kRewind:
    case kFastForward:
    case kLocationForward:
    case kLocationBack:
    case kFullSpeed:
    case kHalfSpeed: enabled = !m_document->IsRecording(); break;
    // Asks the player channel by channel, up to 48 reads when none is ready.
    case kRecordButton: enabled = m_document->HasRecordReadyChannel(); break;
    default: break;
  }
  if (enabled)
    button->Enable();
  else
    button->Disable();
}

void CDeckbarView::OnInitialUpdate() {
  if (auto* frame = dynamic_cast<CBaseFrame*>(parentWidget())) {
    if (m_pattern != 0) frame->ResetScroll(TRUE);
    frame->SetScrollSizes(m_panelSize.width(), m_panelSize.height(), m_panelSize.width(), m_panelSize.height());
  }
  // Until this line the player's messages had no window and were dropped. The full refresh that
  // follows picks up whatever changed since OnCreate, which is why it comes after the
  // registration.
  m_document->SetViewWindow(qtwindow::HandleOf(this));
  RefreshAll();
}

void CDeckbarView::FitToClient(QSize client) {
  // Only the page picture pattern follows the control's size; in the others the panel keeps the
  // size computed in OnCreate. An unchanged size is left alone to avoid needless layout work.
  if (m_pattern != kPagePicturePattern || client == m_panelSize) return;
  m_panelSize = client;
  resize(client);
  for (PanelWidget widget : {kSmallPlay, kSmallStop}) {
    CRgnPushButton* button = Button(widget);
    const QRect place = WidgetPlace(widget, m_pattern, client);
    button->setGeometry(place);
  }
  if (auto* frame = dynamic_cast<CBaseFrame*>(parentWidget()))
    frame->SetScrollSizes(client.width(), client.height(), client.width(), client.height());
}

bool CDeckbarView::IsPlaying() const { return m_document->IsPlaying(); }

bool CDeckbarView::event(QEvent* event) {
  // Window messages from the document come in wrapped as a Qt event. Only the number and lParam
  // are passed on, and true marks the event as handled.
  if (event->type() == qtwindow::MessageEvent::EventType()) {
    auto* message = static_cast<qtwindow::MessageEvent*>(event);
    HandleMessage(message->message, message->lParam);
    return true;
  }
  return CBaseView::event(event);
}

// Watches the buttons, the display with its fields, and the slider. Returning true swallows a tool
// tip while the tips stay attached to their widgets.
bool CDeckbarView::eventFilter(QObject* watched, QEvent* event) {
  // Tool tips show only while the player is stopped.
  if (event->type() == QEvent::ToolTip && !m_toolTipsActive) return true;
  // A press on any of the panel's widgets is a click on the control for the page.
  if (event->type() == QEvent::MouseButtonPress) m_document->SelectInPage();
  // The press goes on to its widget whatever the page answered; only a press on the bare panel
  // depends on that answer.
  return CBaseView::eventFilter(watched, event);
}

void CDeckbarView::mousePressEvent(QMouseEvent* event) {
  // A press outside the view can arrive while a widget holds the mouse grab. The grab is released
  // and the press is not reported to the page.
  if (!rect().contains(event->position().toPoint())) {
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    return;
  }
  // Without a sink, or when it refuses, the view takes no focus and the press ends here.
  if (!m_document->SelectInPage()) return;
  setFocus(Qt::MouseFocusReason);
  CBaseView::mousePressEvent(event);
}

void CDeckbarView::paintEvent(QPaintEvent*) {
  // Qt paints into the widget's back buffer and the child buttons over it afterwards, so the
  // memory bitmap and the buttons' repaint of the original drawing are not needed here.
  QPainter painter(this);
  // A width of 0 stands for "no picture loaded", the case of a pattern whose background id is 0;
  // the panel is then filled white.
  if (m_background.GetWidth() > 0) {
    // Outside pattern 0 the view fills the control, which may be larger than the picture.
    painter.fillRect(rect(), CMainFrame::MarginColour());
    pictures::DeviceContext dc;
    dc.painter = &painter;
    m_background.Draw(&dc, 0, 0);
  } else {
    painter.fillRect(rect(), Qt::white);
  }
  if (WidgetShown(kSpeedCaption, m_pattern)) {
    painter.setFont(m_captionFont);
    painter.setPen(kCaptionText);
    painter.drawText(WidgetPlace(kSpeedCaption, m_pattern, m_panelSize), Qt::AlignCenter | Qt::TextSingleLine,
                     pictures::TextFromLegacy(DeckbarString(kStrSpeedCaption)));
  }
}

void CDeckbarView::StartPagePictures(PanelWidget widget) {
  const bool play = widget == kSmallPlay;
  // Reset before the reads start, so that the first picture to arrive counts as the first again.
  m_pagePictureArrived[play ? 0 : 1] = false;
  // State 0 is the released button and state 1 the pressed one.
  const auto up = [this, widget](IStream* stream) { OnPagePicture(widget, 0, stream); };
  const auto down = [this, widget](IStream* stream) { OnPagePicture(widget, 1, stream); };
  if (play) {
    m_document->LoadPlayUpPicture(up);
    m_document->LoadPlayDownPicture(down);
  } else {
    m_document->LoadStopUpPicture(up);
    m_document->LoadStopDownPicture(down);
  }
}

void CDeckbarView::OnPagePicture(PanelWidget widget, int state, IStream* stream) {
  pictures::CPngImage picture;
  // Data that cannot be decoded changes nothing: the button keeps its picture, and the flag stays
  // clear for the other read.
  if (!picture.LoadFromStream(stream)) return;
  CRgnPushButton* button = Button(widget);
  button->SetStatePicture(state, &picture);
  // If the pressed picture comes first, state 1 and then state 0 receive it; when the released
  // picture follows, the flag is set and only state 0 is replaced. Either order ends with the
  // right pair.
  bool& arrived = m_pagePictureArrived[widget == kSmallPlay ? 0 : 1];
  // A button with one page picture shows it in both states.
  if (!arrived) button->SetStatePicture(1 - state, &picture);
  arrived = true;
  update();
}

} // namespace transport
