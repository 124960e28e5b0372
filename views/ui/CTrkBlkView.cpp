/*
 * Builds a private player and block document over a borrowed song, arranges the child widgets
 * around them, and keeps the pane, the master section, the parameter view, the bars and the
 * frame's controls in step when zoom, grid, play position or rows change. Song notifications enter
 * through the relay, which gets back to the section and the frame by the peer methods here.
 * Construction may stop early; most methods then have no children to work on, so callers must
 * check IsCreated first. OnInitialUpdate follows construction and brings in the stored settings
 * and the rows. The zoom members are the values that get saved, so each zoom change updates them
 * before the widgets.
 */
#include "views/ui/CTrkBlkView.h"

#include "platform/qtwindow/WindowHandle.h"
#include "platform/registry/Profile.h"
#include "player/client/CMPmsg.h"
#include "pluginhost/CPluginManager.h"
#include "pluginhost/CPluginTable.h"
#include "pluginhost/ui/CMasterTrackSection.h"
#include "views/model/TrackViewSettings.h"
#include "views/model/ZoomLadder.h"
#include "views/ui/CBlkDoc.h"
#include "views/ui/ITrackViewFrame.h"
#include "views/ui/PlaceholderParamView.h"

#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>

#include <new>

namespace views {

namespace {

constexpr const char* kParamViewWidth = "ParamView Width";

} // namespace

CTrkBlkView::CTrkBlkView(song::CVelmoDoc& song, ITrackViewFrame* frame, ParamViewFactory paramViews,
                         QWidget* parent)
    : QWidget(parent), m_song(song), m_frame(frame), m_plugins(song.PluginManager()) {
  // An empty factory falls back to the placeholder. When Create fails, no relay exists and the
  // song gets no observer.
  if (!Create(paramViews ? paramViews : ParamViewFactory(&PlaceholderParamView::Create))) return;
  m_song.AddObserver(m_relay.get());
}

// Each false return comes before m_connection is set and before any child widget is made, so a
// failed view is recognised by its null connection alone.
bool CTrkBlkView::Create(const ParamViewFactory& paramViews) {
  try {
    m_player = std::make_unique<pluginhost::CPluginManager>(&m_song, 0);
    m_playerEntry = std::make_unique<pluginhost::CPluginTable>(m_player.get());
    m_blockDoc = std::make_unique<CBlkDoc>();
  } catch (const std::bad_alloc&) {
    return false;
  }
  IMPInitialise* initialise = m_blockDoc->GetInitialise();
  DWORD queueFlags = 0;
  if (!initialise || FAILED(initialise->MPConnect(m_player->GetUnknown(), m_playerEntry->AsyncOutput(),
                                                  MPMODE_PLAY, 0, &queueFlags)))
    return false;
  // This reference is the view's own, given back by Release in the destructor. Setting
  // m_connection only after a successful connect lets it double as the created flag.
  initialise->AddRef();
  m_connection = initialise;

  m_blockDoc->AttachView(this);
  m_paramWidth = static_cast<int>(
      registry::Profile().GetProfileInt(kTrackViewSection, kParamViewWidth, kDefaultParamViewWidth));
  m_pane = new CTrkBlkPane(m_blockDoc.get(), m_song, m_rows, *this, m_frame);
  m_pane->CreateWithScrollBars(this, 0, 0, 100, 100, widgets::CRollWnd::kHorzScroll | widgets::CRollWnd::kVertScroll);
  m_pane->SetWaveFileChooser([this] { return ChooseWaveFile(); });
  m_pane->SetAudioImporter([this](const std::wstring& path, std::int32_t start, song::Position track) {
    ImportAudioFiles({path}, start, track);
  });
  m_master = new pluginui::CMasterTrackSection(this);
  m_master->AttachPlugin(m_blockDoc.get());
  // The section starts at zero height because ToggleMasterSectionItem adds each item's height
  // change to the current height.
  m_master->resize(0, 0);
  m_master->show();
  // The factory is handed the section pointer and references to the rows and the song, so the
  // section has to exist by now.
  m_paramView = paramViews({m_song, m_rows, m_blockDoc.get(), m_master, [this] { ResetPaneCache(); }}, this);
  m_hbar = new QScrollBar(Qt::Horizontal, this);
  m_vbar = new QScrollBar(Qt::Vertical, this);
  for (QScrollBar* bar : {m_hbar, m_vbar}) {
    bar->setRange(0, 0);
    // actionTriggered reports user actions only. Moving the bar from code with setValue does not
    // emit it, so placing a bar cannot start another scroll.
    connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar](int action) { OnBarAction(*bar, action); });
  }
  // The relay holds a reference to the pane, so it is made after the pane and must stop observing
  // the song before the pane is deleted.
  m_relay = std::make_unique<TrackViewRelay>(*m_pane, static_cast<ITrackViewPeers&>(*this), &m_plugins);
  Layout();
  return true;
}

CTrkBlkView::~CTrkBlkView() {
  if (m_relay) m_song.RemoveObserver(m_relay.get());
  if (!IsCreated()) return;
  // The shown items are read from the section, so saving comes before its deletion.
  SaveSettings();
  // Left to QWidget's destructor, the pane would outlive m_rows and m_blockDoc, which it was built
  // on, since members are destroyed before the base class.
  delete m_pane;
  m_pane = nullptr;
  // The section's plug-in group calls the block document: it goes before the document.
  delete m_master;
  m_master = nullptr;
  // The disconnect happens while the player still exists; m_player and m_blockDoc are destroyed
  // only after this body ends.
  m_connection->MPDisconnect();
  m_connection->Release();
  m_connection = nullptr;
}

sys::HWND CTrkBlkView::MessageWindow() const {
  return qtwindow::HandleOf(const_cast<CTrkBlkView*>(this));
}

// ---- Start and settings -----------------------------------------------------------------------

void CTrkBlkView::OnInitialUpdate() {
  if (!IsCreated()) return;
  m_master->LoadMasterPlugin();
  m_pane->SetFollowPlayback(m_frame && m_frame->FollowPlayback());
  m_pane->update();
  // Sends grid, follow and scroll lock together as the section's starting state. Later changes go
  // one at a time through SetGrid, SetFollowPlayback and SetScrollLock.
  const MasterTrackViewState state{m_pane->GridCode(), static_cast<BYTE>(m_pane->FollowPlayback()),
                                   static_cast<BYTE>(m_pane->ScrollLock()), kViewStateAll};
  m_master->SendCommand(&state);
  if (m_frame) m_frame->SetGridValue(m_pane->GridCode());
  m_paramView->SetHeaderHeight(m_master->height());
  // Restoring the shown items can change the section's height. ToggleMasterSectionItem passes the
  // new height to the parameter view, so the value set just above is only a start.
  LoadSettings();
  m_rows.RequestRebuild();
  m_rows.Rebuild(m_song);
  // Must follow Rebuild, because it sizes the vertical bar from the new rows' scroll range.
  RowsRebuilt();
  m_pane->RebuildAll();
  Layout();
}

// A zoom step may have no control to switch, which kNoControl marks; the frame may be null as
// well.
void CTrkBlkView::EnableControl(int id, bool enable) {
  if (m_frame && id != kNoControl) m_frame->EnableBarControl(id, enable);
}

void CTrkBlkView::LoadSettings() {
  registry::Profile profile;
  const TrackViewSettings settings = LoadTrackViewSettings(profile);
  m_zoomX = settings.zoomX;
  m_zoomY = settings.zoomY;
  for (ZoomControl control : settings.disabled) EnableControl(control, false);
  m_pane->SetTicksPerPixel(m_zoomX);
  m_pane->SetZoomY(m_zoomY);
  m_paramView->SetRowZoom(m_zoomY);
  // The section takes its scale with the pane's origin, so the pane must already have the new
  // ticks per pixel.
  m_master->SetScale(m_pane->GetScrollOrigin().x());
  // Settings hold plain item numbers, while the toggle expects menu command ids and subtracts the
  // base again: item 3 goes in as 9003 and comes out as 3.
  for (std::int32_t item : settings.masterItems) ToggleMasterSectionItem(pluginui::kFirstItemCommand + item);
}

void CTrkBlkView::SaveSettings() {
  std::vector<std::int32_t> shown;
  // A negative id marks the end of the section's list. The items are saved in the order they are
  // shown.
  for (int i = 0; m_master->GetItemId(i) >= 0; ++i) shown.push_back(m_master->GetItemId(i));
  registry::Profile profile;
  SaveTrackViewSettings(profile, m_zoomX, m_zoomY, shown);
}

// ---- Zoom -------------------------------------------------------------------------------------

void CTrkBlkView::ZoomX(bool grow) {
  // Unlike ZoomY there is no early return, so a step that leaves the value unchanged still
  // refreshes the pane, the range and the settings.
  const ZoomStep<std::uint16_t> step = StepZoomX(m_zoomX, grow);
  m_zoomX = step.value;
  EnableControl(step.enable, true);
  EnableControl(step.disable, false);
  m_pane->SetTicksPerPixel(m_zoomX);
  m_master->SetScale(m_pane->GetScrollOrigin().x());
  UpdateHorizontalRange();
  SaveSettings();
}

void CTrkBlkView::ZoomY(bool grow) {
  const ZoomStep<std::uint8_t> step = StepZoomY(m_zoomY, grow);
  // With no change in value, neither the controls nor the settings are touched.
  if (step.value == m_zoomY) return;
  m_zoomY = step.value;
  EnableControl(step.enable, true);
  EnableControl(step.disable, false);
  m_paramView->SetRowZoom(m_zoomY);
  // The range only grows here. With a maximum of 40, a new scroll range of 25 leaves 40 and one of
  // 60 gives 60; RowsRebuilt is where it can shrink.
  m_vbar->setMaximum(std::max(m_vbar->maximum(), m_rows.ScrollRange()));
  ResetPaneCache();
  SaveSettings();
}

// ---- Pane state -------------------------------------------------------------------------------

void CTrkBlkView::SetPlayPosition(std::int32_t tick) {
  m_master->SetPlayPosition(tick);
  m_pane->SetPosition(tick);
  // The pane may have scrolled to follow the position, so its origin is read after SetPosition.
  FollowOrigin(*m_hbar, m_pane->GetScrollOrigin().x());
}

// Can be called on a view that failed to build; it then answers false.
bool CTrkBlkView::IsToolChecked(int index) const { return m_pane && m_pane->IsCurrentTool(index); }

void CTrkBlkView::SetFollowPlayback(bool follow) {
  m_pane->SetFollowPlayback(follow);
  m_pane->update();
  m_master->SendCommand2(follow);
}

void CTrkBlkView::SetScrollLock(bool on) {
  m_pane->SetScrollLock(on);
  m_master->SendCommand4(on);
}

void CTrkBlkView::SetGrid(std::uint16_t code) {
  m_pane->SetGridCode(code);
  m_pane->update();
  m_master->SendCommand1(code);
}

void CTrkBlkView::ResetPaneCache() { m_pane->ResetPaneCache(); }

void CTrkBlkView::InvalidatePane() { m_pane->update(); }

// ---- Master-track rows ------------------------------------------------------------------------

void CTrkBlkView::ToggleMasterSectionItem(int id) {
  LONG change = 0;
  // On success, change holds the signed height difference in pixels. When the toggle fails, the
  // layout stays as it was.
  if (!m_master->ToggleItem(id - pluginui::kFirstItemCommand, &change)) return;
  // Layout takes the section's height from the widget itself, so the resize comes first. A height
  // of 60 with a change of -20 gives 40; the result never drops below zero.
  m_master->resize(m_master->width(), std::max(0, m_master->height() + static_cast<int>(change)));
  Layout();
  m_paramView->SetHeaderHeight(m_master->height());
}

// Entry commands count from their own base, not from that of the show and hide ids: 2052 edits
// item 2.
void CTrkBlkView::EditMasterSectionItem(int command) { m_master->EditItem(command - pluginui::kFirstEntryCommand); }

bool CTrkBlkView::IsMasterItemShown(int id) const {
  for (int i = 0; m_master->GetItemId(i) >= 0; ++i)
    if (m_master->GetItemId(i) == id - pluginui::kFirstItemCommand) return true;
  return false;
}

int CTrkBlkView::UpdateMasterSectionMenu(QMenu& menu, int position) const {
  return m_master->BuildItemMenu(menu, position);
}

int CTrkBlkView::InsertMasterSectionMenu(QMenu& menu, int position) const {
  return m_master->BuildListMenu(menu, position);
}

com::ComPtr<IUnknown> CTrkBlkView::QueryMasterSection() const { return m_master->GetHostedObject(); }

// ---- Layout -----------------------------------------------------------------------------------

void CTrkBlkView::Layout() {
  // Resize events also reach a view that failed to build, which has no children to place.
  if (!IsCreated()) return;
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  // A frame may show the parameter view in a column of its own beside this view.
  QWidget* paramView = m_paramView->Widget();
  // When the parameter view has another parent, it gets no column here and its geometry is left
  // alone.
  const int left = paramView->parentWidget() == this ? m_paramWidth : 0;
  // For a 1000 by 600 view with a 360 pixel column, 16 pixel bars and an 80 pixel section, the
  // pane gets 624 by 504, the vertical bar starts at x 984 and the horizontal one at y 584.
  const int right = std::max(0, width() - left - bar);
  const int masterHeight = m_master->height();
  const int paneHeight = std::max(0, height() - masterHeight - bar);
  if (left) paramView->setGeometry(0, 0, left, height() - bar);
  m_master->setGeometry(left, 0, right, masterHeight);
  // The pane reaches under the vertical bar, as a pane with its own bars does.
  m_pane->MoveKeepingScrollBar(left, masterHeight, right, paneHeight);
  m_vbar->setGeometry(left + right, masterHeight, bar, paneHeight);
  m_hbar->setGeometry(left, masterHeight + paneHeight, right, bar);
  m_vbar->raise();
  // Page steps are in bar units of 20 pixels, so 504 pixels give 25. The minimum of 1 keeps paging
  // possible in a tiny window.
  m_vbar->setPageStep(std::max(1, paneHeight / kScrollUnit));
  m_hbar->setPageStep(std::max(1, right / kScrollUnit));
}

void CTrkBlkView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Layout();
}

// ---- Messages ---------------------------------------------------------------------------------

bool CTrkBlkView::event(QEvent* event) {
  // The cast below is valid only after this type check.
  if (event->type() != qtwindow::MessageEvent::EventType() || !IsCreated()) return QWidget::event(event);
  auto& message = *static_cast<qtwindow::MessageEvent*>(event);
  // Holds a real pointer only for the two query messages. The others pack plain numbers into
  // lParam, so it must not be followed outside those cases.
  auto* answer = reinterpret_cast<LONG*>(message.lParam);
  switch (message.message) {
    case pluginclients::kMsgViewNotify:
      AutoScroll(static_cast<std::uint32_t>(message.lParam));
      return true;
    case pluginclients::kMsgViewPosition: {
      // x is in the low 16 bits and y in the high 16: 0x00320064 means x 100, y 50. Both are read
      // as unsigned, so neither can be negative.
      const auto packed = static_cast<std::uint32_t>(message.lParam);
      const int x = static_cast<int>(packed & 0xFFFF);
      const int y = static_cast<int>(packed >> 16);
      const int mode = static_cast<int>(message.wParam);
      m_pane->SelectRange(x, y, mode);
      m_master->OnViewPoint(x, y, mode);
      message.result = 1;
      return true;
    }
    case pluginclients::kMsgViewQueryA:
    case pluginclients::kMsgViewQueryB:
      // Without a place for the answer the message counts as handled, but its result is not set to
      // 1.
      if (!answer) return true;
      *answer = message.message == pluginclients::kMsgViewQueryA
                    ? m_pane->TickToX(static_cast<std::int32_t>(message.wParam))
                    : m_pane->XToTick(static_cast<std::int32_t>(message.wParam));
      message.result = 1;
      return true;
    default:
      return QWidget::event(event);
  }
}

void CTrkBlkView::OnUpdate(pluginclients::IClientView*, LPARAM hint, CObject* hintObject) {
  // The song's own broadcasts reach the relay as its observer; the block document adds its
  // state message (the current tool), which goes the same way.
  auto* message = dynamic_cast<pluginclients::CMPmsg*>(hintObject);
  // The relay is made last in Create, so a state hint arriving while the children are being built
  // is dropped.
  if (hint == kBlockDocStateHint && message && m_relay) m_relay->OnSongMessage(message->Msg());
}

// ---- Peers ------------------------------------------------------------------------------------

void CTrkBlkView::SetContext(std::int32_t row, std::int32_t tick) {
  // Kept for the next paste, which uses both values and then sets them back to -1.
  m_contextRow = row;
  m_contextTick = tick;
}

void CTrkBlkView::RowsRebuilt() {
  m_paramView->RowsChanged();
  const QSignalBlocker quiet(m_vbar);
  // The maximum is not cut below the current value, since Qt would then clamp the value and the
  // bar would no longer match the pane's origin. With value 30 and a range of 12, it becomes 30.
  m_vbar->setMaximum(std::max(m_vbar->value(), m_rows.ScrollRange()));
}

void CTrkBlkView::NotifyMasterSection(const tagMPMSG& message) {
  tagMPMSG copy = message;  // the section's page may not keep or change the sender's record
  m_master->NotifySong(&copy);
}

void CTrkBlkView::SetNotePaletteState(const tagMPMSG& message) {
  if (m_frame) m_frame->SetNotePaletteState(message);
}

bool CTrkBlkView::SetPaneText(int pane, std::string_view text) {
  // Answers false when there is no frame to show the text.
  return m_frame && m_frame->SetStatusText(pane, text);
}

} // namespace views
