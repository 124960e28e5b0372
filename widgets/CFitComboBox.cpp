/*
 * Adding is inserting at the current count, and InsertString measures the text once the item is
 * in. The combo box keeps its width as the view's minimum width, the list box in m_extent, and
 * each new text can only raise it.
 */
#include "widgets/CFitComboBox.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QStyle>

#include <algorithm>

namespace widgets {

namespace {

int TextExtent(const QWidget& widget, const QString& text) {
  return QFontMetrics(widget.font()).horizontalAdvance(text + QLatin1Char(' '));
}

} // namespace

int CFitComboBox::AddString(const QString& text, const QVariant& data) {
  return InsertString(count(), text, data);
}

int CFitComboBox::InsertString(int index, const QString& text, const QVariant& data) {
  insertItem(index, text, data);
  FitDroppedWidth(text);
  // Qt puts an index past the end at the end: with three items, index 10 lands at 3, and min(10, 4
  // - 1) reports that.
  return std::min(index, count() - 1);
}

void CFitComboBox::FitDroppedWidth(const QString& text) {
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  view()->setMinimumWidth(std::max(DroppedWidth(), TextExtent(*this, text) + scrollBar));
}

int CFitComboBox::DroppedWidth() const { return view()->minimumWidth(); }

int CFitListBox::AddString(const QString& text) { return InsertString(count(), text); }

int CFitListBox::InsertString(int index, const QString& text) {
  insertItem(index, text);
  FitHorizontalExtent(text);
  return std::min(index, count() - 1);
}

void CFitListBox::FitHorizontalExtent(const QString& text) {
  m_extent = std::max(m_extent, TextExtent(*this, text));
}

} // namespace widgets
