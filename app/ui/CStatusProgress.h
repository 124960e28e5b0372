#pragma once
// CStatusProgress: the progress of a long file operation in the frame's status bar: a text in
// one pane and a bar over another. Made on the caller's stack at the start of the operation,
// fed positions, and gone at the end, which empties the panes.

#include <QPointer>
#include <QString>

#include <cstdint>

class QLabel;
class QStatusBar;
class QWidget;

namespace app {

class CStatusProgress {
 public:
  /// Draws into `bar`'s panes (its labels in order); a null bar makes every call do nothing.
  explicit CStatusProgress(QStatusBar* bar);
  ~CStatusProgress();
  CStatusProgress(const CStatusProgress&) = delete;
  CStatusProgress& operator=(const CStatusProgress&) = delete;

  /// Shows `text` in `pane`; nothing for a pane the bar does not have.
  void SetPaneText(int pane, const QString& text);
  /// Negative values become 0; a maximum below the minimum is raised to it.
  void SetRange(std::int32_t minimum, std::int32_t maximum);
  /// Draws the bar over `pane` for `position` (clamped to the range); nothing for an empty
  /// range or a missing pane.
  void SetPos(int pane, std::int32_t position);
  /// Empties every pane and takes the bar away.
  void End();

  std::int32_t Minimum() const { return m_minimum; }
  std::int32_t Maximum() const { return m_maximum; }

 private:
  QLabel* Pane(int pane) const;

  QPointer<QStatusBar> m_bar;
  std::int32_t m_minimum = 0;
  std::int32_t m_maximum = 0;
  QPointer<QWidget> m_fill;
};

} // namespace app
