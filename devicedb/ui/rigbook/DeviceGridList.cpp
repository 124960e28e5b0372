/*
 * Paints each row of a flat device list by hand, without calling the base class. The background
 * and grid lines go down first, then the texts, and the focus frame last so that nothing covers
 * it. The width remembered on resize lets a row reach the right edge of the view when the columns
 * end before it.
 */
#include "devicedb/ui/rigbook/DeviceGridList.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace devicedb::ui {

DeviceGridList::DeviceGridList(QWidget* parent) : QTreeWidget(parent) {
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setAllColumnsShowFocus(true);
  setFrameShape(QFrame::Box);
  // drawRow lays the columns out from left to right by their logical index, which matches the
  // header only while sections stay in place.
  header()->setSectionsMovable(false);
  header()->setDefaultAlignment(Qt::AlignCenter);
}

void DeviceGridList::resizeEvent(QResizeEvent* event) {
  m_clientWidth = viewport()->width();
  QTreeWidget::resizeEvent(event);
}

void DeviceGridList::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton) {
    // Accepting the event keeps it from passing on to the parent widget, and skipping the base
    // class leaves the selection as it was.
    event->accept();
    return;
  }
  QTreeWidget::mousePressEvent(event);
}

void DeviceGridList::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  const bool selected = selectionModel()->isSelected(index);
  // Without the keyboard focus a selected row is painted like the others.
  const bool highlighted = selected && hasFocus();
  const QPalette& colours = palette();
  const QColor text = highlighted ? colours.color(QPalette::HighlightedText)
                                  : colours.color(QPalette::Text);
  const QColor background = highlighted ? colours.color(QPalette::Highlight)
                                        : colours.color(QPalette::Base);
  const QColor line = colours.color(QPalette::Mid);
  QRect row = option.rect;
  // right() is the last pixel inside the rectangle: a row over 0..299 in a view of 400 is
  // stretched to 399.
  if (m_clientWidth > row.right() + 1) row.setRight(m_clientWidth - 1);
  painter->save();
  painter->fillRect(row, background);
  painter->setPen(line);
  painter->drawLine(row.left(), row.bottom(), row.right(), row.bottom());
  const QFontMetrics metrics(option.font);
  // Starts left of the view when scrolled: with an offset of 40, a first column of 200 covers -40
  // to 159.
  int x = -header()->offset();
  for (int column = 0; column < columnCount(); ++column) {
    const int width = header()->sectionSize(column);
    const QRect cell(x, option.rect.top(), width, option.rect.height());
    painter->setPen(line);
    painter->drawLine(cell.right(), cell.top(), cell.right(), cell.bottom());
    // A column of 4 pixels or less has no room for the margins, which would leave an empty or
    // inverted rectangle.
    const QRect inner = width > 4 ? cell.adjusted(2, 0, -2, 0) : cell;
    const QString full = model()->index(index.row(), column, index.parent()).data().toString();
    painter->setPen(text);
    painter->drawText(inner, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      metrics.elidedText(full.left(259), Qt::ElideRight, inner.width()));
    x += width;
  }
  if (currentIndex().row() == index.row() && hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.rect = row;
    focus.state = QStyle::State_HasFocus;
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, this);
  }
  painter->restore();
}

} // namespace devicedb::ui
