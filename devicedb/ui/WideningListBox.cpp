/*
 * Fills a list whose horizontal scroll range comes from a recorded width instead of the entries
 * present. Insertion measures the string and may raise the width, and raising it reruns the
 * geometry update that turns it into a scroll range. Selection changes made by code run under a
 * shared flag, and the selection handler stays quiet while that flag is set.
 */
#include "devicedb/ui/WideningListBox.h"

#include <QScrollBar>

namespace devicedb::ui {

WideningListBox::WideningListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  connect(this, &QListWidget::itemSelectionChanged, this, [this] {
    if (!m_settingSelection && onSelectionChanged) onSelectionChanged();
  });
}

int WideningListBox::AddStringWiden(const QString& text, int itemData) {
  return InsertStringWiden(-1, text, itemData);
}

int WideningListBox::InsertStringWiden(int index, const QString& text, int itemData) {
  // An index past the end appends just as a negative one does: with 3 entries, both -1 and 9
  // become 3.
  if (index < 0 || index > count()) index = count();
  auto* item = new QListWidgetItem(text);
  item->setData(Qt::UserRole, itemData);
  insertItem(index, item);
  WidenHorizontalExtent(text);
  return index;
}

void WideningListBox::WidenHorizontalExtent(const QString& text) {
  const int width = fontMetrics().horizontalAdvance(text + QLatin1Char(' '));
  if (width > m_extent) {
    m_extent = width;
    updateGeometries();
  }
}

void WideningListBox::ResetContent() {
  // Emptying the list drops its selection; that is no choice of the user's.
  m_settingSelection = true;
  clear();
  m_settingSelection = false;
}

int WideningListBox::ItemData(int index) const {
  const QListWidgetItem* entry = item(index);
  return entry ? entry->data(Qt::UserRole).toInt() : -1;
}

int WideningListBox::SelectedIndex() const {
  const QList<QListWidgetItem*> selected = selectedItems();
  return selected.isEmpty() ? -1 : row(selected.front());
}

void WideningListBox::SetSelectedIndex(int index) {
  m_settingSelection = true;
  if (index < 0 || index >= count()) {
    clearSelection();
  } else {
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
  }
  m_settingSelection = false;
}

void WideningListBox::updateGeometries() {
  // The base class sets its own range first and would undo ours if it ran last. With an extent of
  // 300 and a viewport of 200, the maximum ends up at 100 or more.
  QListWidget::updateGeometries();
  // The scroll range follows the recorded extent, not the widest entry shown.
  const int range = std::max(0, m_extent - viewport()->width());
  horizontalScrollBar()->setRange(0, std::max(range, horizontalScrollBar()->maximum()));
}

} // namespace devicedb::ui
