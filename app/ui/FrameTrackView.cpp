#include "app/ui/FrameTrackView.h"

#include "app/AppWidgetTexts.h"
#include "app/CVelmoApp.h"
#include "app/settings/TempFolder.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/EffectCommandHost.h"
#include "app/ui/FramePlugins.h"
#include "app/ui/ImportWaveChooser.h"
#include "app/ui/PluginMenus.h"
#include "platform/registry/Transaction.h"
#include "pluginhost/CPluginList.h"
#include "pluginhost/CPluginTable.h"
#include "pluginhost/ui/SongJobPreview.h"
#include "views/ui/CGridBar.h"
#include "views/ui/CTrkBlkView.h"
#include "views/ui/TrackViewCommands.h"
#include "views/ui/dialogs/CPluginEditLink.h"
#include "views/ui/dialogs/JobCommand.h"
#include "views/ui/strip/HostedParamView.h"
#include "widgets/FrameSplitter.h"

#include <QMenu>

namespace app {

FrameTrackView::FrameTrackView(CMainFrame& frame, CVelmoApp& app, song::CVelmoDoc& song)
    : m_frame(frame),
      m_app(app),
      m_song(song),
      m_jobHost(std::make_unique<EffectCommandHost>(app)),
      m_jobPreview(std::make_unique<pluginui::SongJobPreview>(song)) {}

std::unique_ptr<FrameTrackView> FrameTrackView::Create(CMainFrame& frame, CVelmoApp& app, song::CVelmoDoc& song) {
  std::unique_ptr<FrameTrackView> window(new FrameTrackView(frame, app, song));
  // The zoom buttons run the frame's zoom commands, which reach the view as the menus' do.
  window->m_splitter = widgets::CreateFrameSplitter(
      &frame, app.Profile(), [&frame](QWidget*, UINT id) { frame.Commands().Dispatch(static_cast<std::uint16_t>(id)); },
      {}, &app::AppWidgetTexts());
  if (!window->m_splitter) return nullptr;
  auto view = std::make_unique<views::CTrkBlkView>(song, window.get(), &views::HostedParamView::Create);
  if (!view->IsCreated()) return nullptr;
  window->m_view = view.get();
  view->SetWaveFileChooser([&app, shown = view.get()] { return ChooseImportWave(app, shown); });
  // The track view takes what the frame's width leaves after the parameter view's column.
  QSizePolicy policy = view->sizePolicy();
  policy.setHorizontalStretch(1);
  view->setSizePolicy(policy);
  views::CTrkBlkView* shown = view.release();
  window->m_splitter->SetPane(0, 1, shown);
  // The parameter view takes the splitter's first column, whose width the user drags.
  window->m_splitter->SetPane(0, 0, shown->ParamView()->Widget());
  window->m_commands = std::make_unique<views::TrackViewCommands>(*window->m_view, window.get());
  frame.setCentralWidget(window->m_splitter);
  window->m_view->OnInitialUpdate();
  return window;
}

FrameTrackView::~FrameTrackView() {
  // The window's parts save their layout as they go (the column widths, the zoom, the panes):
  // their many values replace the store file once, where each value alone would parse and
  // replace the whole file again.
  registry::Transaction layout;
  widgets::SaveFrameSplitterWidth(*m_splitter, m_app.Profile());
  // The commands hold the view: they go first. The view owns the parameter view in the first
  // column: it goes before the splitter, which would delete that column's window too.
  m_commands.reset();
  delete m_view;
  delete m_splitter;
  layout.Commit();
}

views::ITrackViews& FrameTrackView::Commands() { return *m_commands; }

void FrameTrackView::EnableBarControl(int id, bool enable) {
  m_splitter->EnableZoomButton(static_cast<UINT>(id), enable);
}

bool FrameTrackView::SetStatusText(int pane, std::string_view text) {
  return m_frame.SetPaneText(pane, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void FrameTrackView::SetNotePaletteState(const tagMPMSG& message) { m_frame.SetNotePaletteState(message); }

void FrameTrackView::SetGridValue(std::uint16_t code) { m_frame.GridBar()->SetGridValue(code); }

bool FrameTrackView::FollowPlayback() const { return m_app.Settings().followPlayback != 0; }

void FrameTrackView::SetFollowPlayback(bool follow) { m_app.Settings().followPlayback = follow ? 1 : 0; }

// The pencil draws the curve shape and spacing chosen on the frame's interval bar.
int FrameTrackView::CurveType() const { return m_frame.DrawEditTool(); }

std::int32_t FrameTrackView::IntervalValue() const { return m_frame.GetIntervalValue(); }

int FrameTrackView::TrackContextMenu(const QPoint& globalPoint) {
  m_frame.BuildContextMenu()->exec(globalPoint);
  return 0;
}

void FrameTrackView::SendCommand(int command) { m_frame.Commands().Dispatch(static_cast<std::uint16_t>(command)); }

const widgets::IWidgetTexts& FrameTrackView::Texts() const { return AppWidgetTexts(); }

void FrameTrackView::ReopenPluginWindow() {
  const std::string clsid = m_app.Profile().GetProfileString("Settings", "Default Window");
  const pluginhost::CPluginList* plugins = m_app.Enumerator();
  const pluginhost::CPluginTable* entry = clsid.empty() || !plugins ? nullptr : plugins->FindByClsid(clsid);
  // Tool plug-in commands stay below 628.
  if (!entry || kToolPluginFirst + entry->ListIndex() >= 628) return;
  SendCommand(kToolPluginFirst + static_cast<int>(entry->ListIndex()));
}

std::string FrameTrackView::JobPluginClsid(int command) const {
  const int first = command >= views::kCmdFirstAudioJob ? views::kCmdFirstAudioJob : views::kCmdFirstMidiJob;
  const pluginhost::CPluginTable* entry = EntryWithIndex(m_app.Enumerator(), std::uint32_t(command - first));
  return entry ? entry->GetClsidString() : std::string();
}

bool FrameTrackView::FillJobContext(views::JobLinkContext& context) {
  context.song = &m_song;
  context.preview = m_jobPreview.get();
  context.app = m_jobHost.get();
  context.audioFiles = &m_app.AudioFiles();
  context.tempFolder = GetTempFolder();
  context.parent = &m_frame;
  return true;
}

} // namespace app
