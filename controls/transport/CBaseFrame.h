#pragma once
// CBaseFrame: the frame of a control's panel, with two scroll bars of its own that scroll the
// view when the panel is larger than the control's site. Scroll modes per bar: 0 scrolling
// off, 1 automatic (the bar shows when the content does not fit), 2 always shown, 3 never
// shown; GetScrollMode answers 4 for a bar that is neither. Scrolling is active when both
// modes are non-zero and neither is 4.
//
// Positions follow the platform's scroll bars: a bar's page is the visible extent + 1 over a
// range of 0 .. total, so its largest position is total - visible; the view sits at minus the
// positions. Only the vertical bar follows the wheel. [UI thread]

#include "platform/com/PropertyPage.h"
#include "pluginsdk/CBasePropPage.h"

#include <QPointer>
#include <QWidget>

class QScrollBar;

namespace transport {

/// Scroll bars and scroll codes are the plug-in framework's.
using pluginsdk::SB_BOTH;
using pluginsdk::SB_HORZ;
using pluginsdk::SB_VERT;

class CBaseFrame : public QWidget {
 public:
  explicit CBaseFrame(QWidget* parent);
  ~CBaseFrame() override;
  CBaseFrame(const CBaseFrame&) = delete;
  CBaseFrame& operator=(const CBaseFrame&) = delete;

  /// The frame's view (made by the template); the frame owns it as a child.
  void SetView(QWidget* view);
  QWidget* GetActiveView() const { return m_view; }

  /// Stores the content and view sizes, puts the offset and both bars at 0, then lays out.
  void SetScrollSizes(int totalCx, int totalCy, int viewCx, int viewCy);
  /// Copies the sizes; either pointer may be null.
  void GetScrollSizes(SIZE* total, SIZE* view) const;
  /// Mode 0 resets scrolling (ResetScroll with the view fitted); otherwise sets the mode of
  /// SB_HORZ, SB_VERT or SB_BOTH (another bar: neither) and lays out.
  void SetScrollMode(int bar, int mode);
  int GetScrollMode(int bar) const;
  /// Clears sizes, offset and both modes and hides both bars; with `moveView` the view fills
  /// the client area.
  void ResetScroll(BOOL moveView);
  BOOL IsScrolling() const;
  /// Shows the bars that the client size, the content size and the modes need and places the
  /// view. The argument is not used.
  void UpdateScrollBars(BOOL = FALSE);
  /// Places the view at minus the bars' positions and repaints.
  void SyncScrollPos();
  /// Places the view at (x, y) with the size given; nothing without a view.
  void MoveView(int x, int y, int cx, int cy);
  /// Resizes the frame (the control's size changed); lays out when scrolling; TRUE.
  BOOL ResizeFrame(int cx, int cy);
  /// A scroll message of `bar`: moves it by `code` (pluginsdk's scroll codes) and syncs.
  void OnScroll(int bar, int code, int thumbPos);

  /// The bar widget of SB_HORZ or SB_VERT.
  QScrollBar* GetScrollBar(int bar) const;
  /// Where the view's top-left corner was last placed (0 or negative).
  POINT GetOffset() const { return m_ptOffset; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  int BarExtent() const;
  void ShowBars(bool horizontal, bool vertical);
  void ConnectBar(QScrollBar* bar);

  SIZE m_sizeTotal{};
  SIZE m_sizeView{};
  POINT m_ptOffset{};
  int m_nVertMode = 1;
  int m_nHorzMode = 1;
  QScrollBar* m_horizontal;
  QScrollBar* m_vertical;
  QPointer<QWidget> m_view;
};

} // namespace transport
