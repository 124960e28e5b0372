/*
 * Stands in for the parameter view: it writes the zoom to the TrackRows it was given, which must
 * outlive it, and paints nothing but its background.
 */
#include "views/ui/PlaceholderParamView.h"

#include "views/model/TrackRows.h"

namespace views {

PlaceholderParamView::PlaceholderParamView(TrackRows& rows, QWidget* parent)
    : QWidget(parent), m_rows(rows) {
  setAutoFillBackground(true);
}

std::unique_ptr<ITrackParamView> PlaceholderParamView::Create(const ParamViewContext& context,
                                                              QWidget* parent) {
  return std::make_unique<PlaceholderParamView>(context.rows, parent);
}

// The rows are changed before update() queues the repaint.
void PlaceholderParamView::SetRowZoom(std::uint8_t zoom) {
  m_rows.SetRowZoom(zoom);
  update();
}

} // namespace views
