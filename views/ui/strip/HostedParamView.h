#pragma once
// HostedParamView: the parameter view as the track view hosts it on its left. The rows, their
// rebuilds and the vertical scrolling belong to the track view; the view's strips follow them
// and hand back what they change: a row's height (the pane's bands follow), a folder opened or
// closed (the pane repaints) and the wheel's scroll steps. Its caption panel labels the track
// view's master-track rows. [UI thread]

#include "views/ui/ITrackParamView.h"
#include "views/ui/strip/CTrkParamView.h"
#include "views/ui/strip/ITrackViewLink.h"

#include <functional>
#include <memory>

namespace views {

class CTrkBlkView;

class HostedParamView final : public ITrackParamView, private ITrackViewLink {
 public:
  /// A view over the context's rows under `parent` (the track view, which scrolls for it).
  HostedParamView(const ParamViewContext& context, QWidget* parent);
  ~HostedParamView() override;

  /// The factory the track view is made with.
  static std::unique_ptr<ITrackParamView> Create(const ParamViewContext& context, QWidget* parent);

  QWidget* Widget() override { return m_view.get(); }
  void SetRowZoom(std::uint8_t zoom) override { m_view->SetRowZoom(zoom); }
  void SetHeaderHeight(int height) override { m_view->SetHeaderHeight(height); }
  void ScrollPanes(int dy) override { m_view->ScrollPanes(0, dy); }
  void RowsChanged() override { m_view->UpdateScrollRange(); }
  void MoveGridCursor(std::uint16_t command) override;

  CTrkParamView& View() const { return *m_view; }

 private:
  void InvalidatePane() override { m_rowsResized(); }
  void ResetPaneCache() override { m_rowsResized(); }
  /// Selecting a track's blocks is an edit command the track view does not offer yet.
  void SelectTrackBlocks(song::Position, Qt::KeyboardModifiers) override {}
  void ScrollVertical(int code, int position) override;
  /// The track view keeps the pane's origin through zooms itself.
  void SetPaneOriginY(int) override {}

  std::unique_ptr<CTrkParamView> m_view;
  std::function<void()> m_rowsResized;
  CTrkBlkView* m_trackView;
};

} // namespace views
