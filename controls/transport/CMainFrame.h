#pragma once
// CMainFrame: the transport control's frame around its panel. It holds the picture session
// while it lives, paints its margin in the panel's frame colour and passes a click on the
// margin on to the panel view, which reports it to the page. [UI thread]

#include "controls/transport/CBaseFrame.h"

#include <QColor>

namespace transport {

class CMainFrame final : public CBaseFrame {
 public:
  /// Opens the picture session.
  explicit CMainFrame(QWidget* parent);
  /// Closes the picture session.
  ~CMainFrame() override;

  /// The colour of the margins around the panel.
  static QColor MarginColour() { return QColor(221, 228, 240); }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};

} // namespace transport
