#pragma once
// CDropRollWnd: a roll window that shows drop and resize feedback as rectangles drawn over its
// content with an inverting dotted pen, and scrolls when a drag comes within 10 pixels of an
// edge. The feedback is state: each paint draws it last, so its pixels invert what lies
// below. [UI thread]

#include "widgets/CRollWnd.h"

#include <cstdint>
#include <vector>

namespace views {

/// Directions of a drag near the edges: bit 0 left, 1 right, 2 up, 3 down.
inline constexpr std::uint32_t kScrollLeft = 1, kScrollRight = 2, kScrollUp = 4, kScrollDown = 8;
/// How near an edge a drag point scrolls the window, pixels.
inline constexpr int kAutoScrollMargin = 10;

class CDropRollWnd : public widgets::CRollWnd {
 public:
  explicit CDropRollWnd(QWidget* parent = nullptr) : CRollWnd(parent) {}

  /// Shows `rects` (content coordinates) as the feedback, repainting the old and new places.
  void SetFeedback(std::vector<RECT> rects);
  /// Erases and forgets the feedback.
  void OnDragLeave();
  const std::vector<RECT>& Feedback() const { return m_feedback; }

  void SetDragSource(bool began) { m_dragBeganHere = began; }
  bool DragBeganHere() const { return m_dragBeganHere; }

  /// A drag point (client coordinates): near an edge the window scrolls that way (feedback
  /// erased first); elsewhere the point goes to DragOverAt.
  void DragAutoScroll(DWORD keyState, int x, int y);

 protected:
  /// Scrolls one step in `directions`; nothing here.
  virtual void AutoScroll(std::uint32_t directions);
  /// A drag point away from the edges; nothing here.
  virtual void DragOverAt(DWORD keyState, int x, int y);
  /// Draws the feedback rectangles that meet `clip`.
  void DrawFeedback(QPainter& painter, const QRect& clip) const;

 private:
  QRect ClientRectOf(const RECT& content) const;

  std::vector<RECT> m_feedback;
  bool m_dragBeganHere = false;
};

} // namespace views
