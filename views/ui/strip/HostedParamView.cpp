/*
 * Creates the parameter view over the host's rows and connects the two: row changes go out through
 * a callback, scroll steps straight to the parent. An absent callback becomes an empty function,
 * so it can be called untested.
 */
#include "views/ui/strip/HostedParamView.h"

#include "pluginhost/ui/CParamPaneWnd.h"
#include "views/ui/CTrkBlkView.h"
#include "views/ui/grid/CTrkParamGrid.h"

namespace views {

HostedParamView::HostedParamView(const ParamViewContext& context, QWidget* parent)
    : m_view(std::make_unique<CTrkParamView>(context.song, context.rows, parent)),
      m_rowsResized(context.rowsResized ? context.rowsResized : [] {}),
      m_trackView(dynamic_cast<CTrkBlkView*>(parent)) {
  m_view->SetTrackView(this);
  m_view->CaptionPanel()->SetSection(context.masterSection);
  m_view->show();
}

// Unlinks first, because the callback member is destroyed before the view.
HostedParamView::~HostedParamView() { m_view->SetTrackView(nullptr); }

std::unique_ptr<ITrackParamView> HostedParamView::Create(const ParamViewContext& context, QWidget* parent) {
  return std::make_unique<HostedParamView>(context, parent);
}

void HostedParamView::MoveGridCursor(std::uint16_t command) {
  if (CTrkParamGrid* grid = m_view->Grid()) grid->MoveCursor(command);
}

void HostedParamView::ScrollVertical(int code, int position) {
  // Null when the parent is not a CTrkBlkView; the step is then dropped.
  if (m_trackView) m_trackView->ScrollVertical(code, position);
}

} // namespace views
