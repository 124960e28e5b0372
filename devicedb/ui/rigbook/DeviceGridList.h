#pragma once
// DeviceGridList: the device list of the manager's device page, a two-column list that paints
// its rows itself: each row filled to the widest of its columns and the last client width,
// a line in the active-border colour under it and at each column's right edge, the texts with
// an ellipsis when they do not fit. Right and middle button presses do nothing. [UI thread]

#include <QTreeWidget>

namespace devicedb::ui {

class DeviceGridList final : public QTreeWidget {
 public:
  explicit DeviceGridList(QWidget* parent);

  /// The client width last reported by a size change (0 before the first).
  int ClientWidth() const { return m_clientWidth; }

 protected:
  void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  int m_clientWidth = 0;
};

} // namespace devicedb::ui
