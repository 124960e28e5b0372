#pragma once
// CPictureSlider: the panel's song-position slider, a horizontal slider painted from pictures:
// the channel at its natural size, the thumb stretched into the handle, and two loop markers
// under the channel, in which pure red is transparent. A click on the channel jumps the thumb
// there (no paging); while the user drags during playback the player is stopped, and started
// again at the release. CSliderPanel holds the slider and forwards its commands and scroll
// notifications to the panel view. [UI thread]

#include "controls/transport/PanelServices.h"
#include "shared/pictures/CPngImage.h"

#include <QSlider>

namespace transport {

/// The picture of the three loop markers (end, plain, start, top to bottom).
inline constexpr UINT kMarkerStripPicture = 3054;

class CPictureSlider : public QSlider {
 public:
  CPictureSlider();

  /// Loads the channel, thumb and marker pictures from the module's resources (any failure
  /// fails), then becomes a child of `parent` at `rect` without page steps.
  BOOL Create(const QRect& rect, QWidget* parent, UINT id, UINT channelPictureId,
              UINT thumbPictureId, CommandCallback callback);

  void AddToolTip(const char* text);
  void RemoveToolTip();
  void SetToolTipText(const char* text);

  /// The slider position under the point (client coordinates), or FALSE outside the band
  /// that jumps: the lowest 5 pixels and outside the width. The track runs from 11 pixels in
  /// to 12 pixels before the right edge; points beyond give values the slider clamps.
  BOOL PointToPos(int x, int y, int* pos) const;

  /// Draws the two markers at their positions along `area`, bottoms on its bottom.
  void DrawMarkers(pictures::HDC dc, RECT area) const;

  void SetMarkers(int start, int end);
  void ShowMarkers(bool show);
  /// 1 draws distinct start and end pictures, anything else the plain one for both.
  void SetMarkerStyle(int style);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  /// The panel view, the container's parent, tells whether the player is playing.
  bool PanelIsPlaying() const;

  pictures::CPngImage m_thumb;
  pictures::CPngImage m_channel;
  pictures::CPngImage m_markerPlain;
  pictures::CPngImage m_markerEnd;
  pictures::CPngImage m_markerStart;
  int m_nMarkerStart = 0;
  int m_nMarkerEnd = 0;
  bool m_bShowMarkers = true;
  int m_nMarkerStyle = 0;
  CommandCallback m_pfnNotify;
  bool m_bStoppedPlayback = false;
};

/// A scroll notification: a scroll code (pluginsdk's, SB_ENDSCROLL at a drag's end) and the
/// slider position.
using ScrollCallback = std::function<void(int code, int position)>;

/// The end-of-tracking scroll code.
inline constexpr int SB_ENDSCROLL = 8;

class CSliderPanel : public QWidget {
 public:
  CSliderPanel();

  /// Becomes a visible child of `parent` at `rect` holding the slider over its whole area;
  /// commands from the slider go to `callback`.
  BOOL Create(const QRect& rect, QWidget* parent, UINT id, UINT channelPictureId,
              UINT thumbPictureId, CommandCallback callback);
  /// Where the slider's scroll notifications go.
  void SetScrollNotify(ScrollCallback notify) { m_scrollNotify = std::move(notify); }
  /// Shows (non-zero) or hides the panel and its slider; TRUE.
  BOOL ShowPanel(int showCommand);

  CPictureSlider& Slider() { return m_slider; }

 private:
  CPictureSlider m_slider;
  CommandCallback m_pfnNotify;
  ScrollCallback m_scrollNotify;
};

} // namespace transport
