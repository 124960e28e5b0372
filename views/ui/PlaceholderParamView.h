#pragma once
// PlaceholderParamView: a plain panel in the parameter view's place that keeps the rows' zoom
// and scroll in step, so the block pane's bands are right while no parameter view is built.
// [UI thread]

#include "views/ui/ITrackParamView.h"

#include <QWidget>

namespace views {

class PlaceholderParamView final : public QWidget, public ITrackParamView {
 public:
  PlaceholderParamView(TrackRows& rows, QWidget* parent);

  /// The factory that makes this view.
  static std::unique_ptr<ITrackParamView> Create(const ParamViewContext& context, QWidget* parent);

  QWidget* Widget() override { return this; }
  void SetRowZoom(std::uint8_t zoom) override;
  void SetHeaderHeight(int height) override { m_header = height; }
  void ScrollPanes(int dy) override { m_scrollY += dy; }
  void RowsChanged() override { update(); }
  /// The placeholder has no grid.
  void MoveGridCursor(std::uint16_t) override {}

  int HeaderHeight() const { return m_header; }
  int ScrollY() const { return m_scrollY; }

 private:
  TrackRows& m_rows;
  int m_header = 0;
  int m_scrollY = 0;
};

} // namespace views
