/*
 * Builds the mixer's controls from the document's part counts and keeps them current through
 * posted messages, a meter timer and an application-wide event filter. A build starts by dropping
 * the old layout and leaves none behind if it fails. The counts it was made for are kept, so a
 * layout check can tell whether refreshing is enough or a rebuild is due. Meters run only in the
 * full view while the window is shown, and keyboard moves go through the focus grid.
 */
#include "plugins/mixer/ui/window/CNerbMixerView.h"

#include "plugins/mixer/ui/MixerResources.h"
#include "plugins/mixer/ui/page/CMixerNotifyWnd.h"
#include "plugins/mixer/ui/controls/KeyCodes.h"
#include "plugins/mixer/ui/voice/CVoiceNameDlg.h"
#include "plugins/mixer/ui/window/PartIds.h"
#include "platform/qtwindow/WindowHandle.h"
#include "pluginsdk/CBasePropPage.h"

#include <QApplication>
#include <QPainter>

namespace mixerui {

namespace {

constexpr int kMeterIntervalMs = 100;
constexpr DWORD kMeterMask = 0x19;

bool IsTopButton(UINT id) { return id == kButtonMyRecording || id == kButtonSetup || id == 0x20003; }

} // namespace

CNerbMixerView::CNerbMixerView(QWidget* parent, mixer::CNerbMixerDocument* document) : CBaseView(parent) {
  // A page document of another type casts to null. The view then has no model, and BuildLayout
  // returns FALSE.
  m_document = document ? document : dynamic_cast<mixer::CNerbMixerDocument*>(GetDocument());
  if (m_document) m_model.emplace(*m_document);
  m_runPartSelect = [](QDialog& dialog) { return dialog.exec(); };
  m_runVoiceDialog = [](CVoiceNameDlg& dialog) { return dialog.exec(); };
  // Tool tips go to the control under the mouse: the window sees them through the application.
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
  setAttribute(Qt::WA_OpaquePaintEvent);
  m_font = QFont(MixerString(kStringFontFace));
  m_font.setPixelSize(12);
  LoadMixerPicture(m_header, kPictureHeader);
  LoadMixerPicture(m_footer, kPictureFooter);
  LoadMixerPicture(m_compactEnd, kPictureCompactEnd);
  LoadMixerPicture(m_compactTile, kPictureCompactTile);
  // The timer fires once and is restarted after the levels are read, so the 100 ms pause begins
  // when the reading ends and slow readings do not pile up.
  m_meterTimer.setSingleShot(true);
  QObject::connect(&m_meterTimer, &QTimer::timeout, [this] {
    UpdateMeters();
    m_meterTimer.start(kMeterIntervalMs);
  });
  // The flag tells the two uses apart: false enters the view here, true removes it in the
  // destructor.
  if (CMixerNotifyWnd* notifier = Notifier()) notifier->RegisterView(this, false);
  // The document tells its page view of volumes that followed the song and of the transport.
  if (m_document) m_document->SetPageView(qtwindow::HandleOf(this));
}

CNerbMixerView::~CNerbMixerView() {
  m_meterTimer.stop();
  // The document and the notifier must forget this window before it goes, or they would keep
  // addressing a destroyed one.
  if (m_document) m_document->ReleasePageView(qtwindow::HandleOf(this));
  if (CMixerNotifyWnd* notifier = Notifier()) notifier->RegisterView(this, true);
  DestroyLayout();
}

CMixerNotifyWnd* CNerbMixerView::Notifier() const {
  return m_document ? dynamic_cast<CMixerNotifyWnd*>(qtwindow::WidgetOf(m_document->NotifyWindow())) : nullptr;
}

// Null when the current layout has no strip for the part, so callers have to check.
CUnitWnd* CNerbMixerView::Strip(UINT part) const {
  for (const auto& strip : m_strips)
    if (strip->PartId() == part) return strip.get();
  return nullptr;
}

CSwBtn* CNerbMixerView::PartButton(UINT part) const {
  for (const auto& button : m_buttons)
    if (button->ControlId() == part) return button.get();
  return nullptr;
}

BOOL CNerbMixerView::BuildLayout() {
  DestroyLayout();
  if (!m_model) return FALSE;
  // Stored before building, as LayoutStillFits later compares the model with these counts.
  m_counts = m_model->Counts();
  const BOOL built = m_compact ? BuildCompactLayout() : BuildFullLayout();
  if (!built) {
    DestroyLayout();
    return FALSE;
  }
  // Set only after a successful build; showEvent relies on it to decide whether the meters may
  // start.
  m_built = true;
  RefreshValues();
  RefreshButtons();
  // The keyboard position starts at the first cell of row 1; if that cell does not exist, the grid
  // keeps its reset position.
  m_grid.SetCurrent(1, 0);
  // A layout built while hidden leaves the timer alone, and showEvent starts it later. Between
  // them the meters start whichever comes last, building or showing.
  if (!m_compact && isVisible()) m_meterTimer.start(kMeterIntervalMs);
  update();
  // Called last, so the receiver finds a finished and refreshed layout.
  if (m_layoutChanged) m_layoutChanged(m_contentSize);
  return TRUE;
}

void CNerbMixerView::DestroyLayout() {
  // The grid is emptied before its controls are destroyed, so no cell refers to them meanwhile.
  m_grid.Clear();
  m_strips.clear();
  m_buttons.clear();
  m_myRecording.reset();
  m_setup.reset();
  m_metronome.reset();
  m_counts = PartCounts{};
  m_built = false;
  m_meterTimer.stop();
}

bool CNerbMixerView::LayoutStillFits() const {
  if (!m_model) return false;
  return m_model->Counts() == m_counts;
}

bool CNerbMixerView::TransportBusy() const {
  DWORD flags = 0;
  return m_document && m_document->GetTransportFlags(flags) && (flags & 0x3) != 0;
}

void CNerbMixerView::UpdateMeters() {
  // Readings are skipped while the document blocks updates or waits for a reload. The timer keeps
  // running, so they resume by themselves. A model implies a document, hence no separate null
  // check.
  if (!m_model || m_compact || m_document->IsUpdateBlocked() || m_document->IsReloadPending()) return;
  for (const auto& strip : m_strips) {
    int left = 0, right = 0;
    m_model->Levels(strip->PartId(), left, right);
    strip->SetLevels(left, right);
  }
}

void CNerbMixerView::OnControlKey(UINT message, UINT id, UINT key, int, UINT) {
  const Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
  // Ctrl combinations are left alone, as is any message other than a key press.
  if (message != kWmKeyDown || modifiers.testFlag(Qt::ControlModifier)) return;
  // The focus may have moved by mouse since the last key, so the grid is first set to the control
  // that really has it. Focus outside the grid ends the handling.
  if (!m_grid.Locate(QApplication::focusWidget())) return;
  const bool top = IsTopButton(id);
  switch (key) {
    case kVkTab: modifiers.testFlag(Qt::ShiftModifier) ? m_grid.Previous() : m_grid.Next(); break;
    case kVkLeft: m_grid.Previous(); break;
    case kVkRight: m_grid.Next(); break;
    // For the top buttons up and down act like left and right, stepping to the previous or next
    // control instead of changing rows.
    case kVkUp: top ? m_grid.Previous() : m_grid.Up(); break;
    case kVkDown: top ? m_grid.Next() : m_grid.Down(); break;
    default: break;
  }
}

void CNerbMixerView::HandleMessage(UINT message, WPARAM wParam) {
  switch (message) {
    case kMixerRebuild:
      if (!BuildLayout()) DestroyLayout();
      break;
    case kMixerCheckLayout:
      // With unchanged part counts the existing controls are kept and only refreshed; any
      // difference forces a full rebuild.
      if (LayoutStillFits()) {
        RefreshValues();
        RefreshButtons();
      } else if (!BuildLayout()) {
        DestroyLayout();
      }
      break;
    case kMixerRefresh: RefreshValues(); break;
    case kMixerPartVolume:
      // The message carries a guide part index, which is added to kPartGuide to get the strip's
      // id. The model can be used unchecked, since strips are built only when it exists.
      if (CUnitWnd* strip = Strip(kPartGuide + static_cast<UINT>(wParam)))
        strip->SetVolume(m_model->Values(strip->PartId()).volume);
      break;
    case kMixerTransport:
      RefreshValues();
      RefreshButtons();
      break;
    default: break;
  }
}

bool CNerbMixerView::event(QEvent* event) {
  if (event->type() == qtwindow::MessageEvent::EventType()) {
    auto* message = static_cast<qtwindow::MessageEvent*>(event);
    HandleMessage(message->message, message->wParam);
    return true;
  }
  return CBaseView::event(event);
}

// Installed on the application, so it sees events of every object and must pass on whatever it
// does not handle.
bool CNerbMixerView::eventFilter(QObject* watched, QEvent* event) {
  // The document's redraw requests go to the page's frame, which leaves them to its view.
  if (event->type() == qtwindow::MessageEvent::EventType() && GetPage() && watched == GetPage()->GetWindow() &&
      static_cast<qtwindow::MessageEvent*>(event)->message == mixer::kPageUpdate) {
    RefreshValues();
    return true;
  }
  if (event->type() != QEvent::ToolTip || !m_document) return CBaseView::eventFilter(watched, event);
  auto* widget = qobject_cast<QWidget*>(watched);
  DWORD flags = 0;
  // Returning true swallows the tool tip, but only for this window and its children while
  // transport bit 0 is set.
  if (widget && (widget == this || isAncestorOf(widget)) && m_document->GetTransportFlags(flags) && (flags & 0x1))
    return true;
  return CBaseView::eventFilter(watched, event);
}

void CNerbMixerView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The widget is marked as painting itself opaquely, so Qt does not clear it first and the whole
  // area has to be filled here.
  painter.fillRect(rect(), palette().button());
  pictures::DeviceContext dc;
  dc.painter = &painter;
  if (!m_compact) {
    if (m_header.GetWidth() > 0) m_header.Draw(&dc, 0, 0);
    if (m_footer.GetWidth() > 0) m_footer.Draw(&dc, 0, m_stripBottom);
    return;
  }
  const int width = std::max(m_contentSize.width(), this->width());
  // Besides having nothing to draw, a tile of width 0 would keep the loop below from ever
  // advancing.
  if (m_compactEnd.GetWidth() == 0 || m_compactTile.GetWidth() == 0) return;
  m_compactEnd.Draw(&dc, 0, 0);
  // Tiles start 10 pixels before the end picture's right edge, covering its right border. With an
  // end picture 60 wide, a tile of 20 and a width of 200, they are drawn at 50, 70 and so on up to
  // 190.
  for (int x = m_compactEnd.GetWidth() - 10; x < width; x += m_compactTile.GetWidth()) m_compactTile.Draw(&dc, x, 0);
  // The picture's last 10 columns close the row at the right edge, over the final tile; this must
  // therefore come after the loop.
  m_compactEnd.Draw(&dc, width - 10, 0, 10, m_contentSize.height(), m_compactEnd.GetWidth() - 10, 0, 10,
                    m_compactEnd.GetHeight());
}

void CNerbMixerView::showEvent(QShowEvent* event) {
  CBaseView::showEvent(event);
  if (m_compact || !m_document) return;
  // Metering in the session is switched on while the full view is shown and off again in
  // hideEvent.
  m_document->Session().SetMeterKind(kMeterMask, true);
  if (m_built) m_meterTimer.start(kMeterIntervalMs);
}

void CNerbMixerView::hideEvent(QHideEvent* event) {
  CBaseView::hideEvent(event);
  m_meterTimer.stop();
  if (!m_compact && m_document) m_document->Session().SetMeterKind(kMeterMask, false);
}

} // namespace mixerui
