#pragma once
// CParamPaneWnd: the label pane of the track parameter view beside the master-track strip. It
// paints a grey ground with a line every 4 pixels (a black right and bottom edge with the
// border flag) and, right- and bottom-aligned, the label of every row of the strip that is
// switched on, each in a band as high as the row, raised: dark first, then white one pixel
// up and left. The parameter view keeps its height equal to the strip's. [UI thread]

#include <QPointer>
#include <QWidget>

namespace pluginui {

class CMasterTrackSection;

inline constexpr QRgb kPaneGround = 0xFFB6BDC3;     // RGB(182, 189, 195)
inline constexpr QRgb kPaneLine = 0xFF979AA2;       // RGB(151, 154, 162)
inline constexpr QRgb kPaneLabelShade = 0xFF565867; // RGB(86, 88, 103)

class CParamPaneWnd final : public QWidget {
 public:
  /// A pane under `parent` at `rect`, with the black edges when `border` is set.
  CParamPaneWnd(QWidget* parent, const QRect& rect, bool border);
  /// The strip whose active rows the pane labels (null: none).
  void SetSection(CMasterTrackSection* section);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool m_border;
  QPointer<CMasterTrackSection> m_section;
};

} // namespace pluginui
