/*
 * Keeps a vector of item widths in step with the items of a list widget and derives the horizontal
 * scroll range from the largest. Each method that adds or removes items updates the vector and the
 * maximum, then calls ApplyExtent. Items must therefore go in and out through these methods, not
 * through QListWidget's own.
 */
#include "content/navcontrol/CExtentListBox.h"

#include <QScrollBar>

#include <algorithm>

namespace navcontrol {
namespace {

constexpr int kItemMargin = 6;

bool TextBefore(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; }

} // namespace

CExtentListBox::CExtentListBox(QWidget* parent) : QListWidget(parent) {
  // ApplyExtent sets the range in pixels, so the bar has to scroll by pixels too.
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

int CExtentListBox::Measure(const QString& text) const { return fontMetrics().horizontalAdvance(text) + kItemMargin; }

// The binary search relies on a sorted list, which InsertString at a free position can break. With
// "Alpha", "beta", "Beta" in the list, "BETA" goes to position 3, behind its equals.
int CExtentListBox::SortedPosition(const QString& text) const {
  // The first item that sorts after the text: equal texts keep the order they came in.
  int low = 0;
  int high = count();
  while (low < high) {
    const int middle = (low + high) / 2;
    if (TextBefore(text, item(middle)->text()))
      high = middle;
    else
      low = middle + 1;
  }
  return low;
}

int CExtentListBox::AddString(const QString& text) { return InsertString(SortedPosition(text), text); }

// Existing texts come first in the merged list, so the stable sort keeps them ahead of equal new
// ones. The items are rebuilt from their texts alone: item pointers and the selection do not
// survive.
void CExtentListBox::AddStrings(const QStringList& texts) {
  QStringList all;
  all.reserve(count() + texts.size());
  for (int i = 0; i < count(); ++i) all.push_back(item(i)->text());
  all.append(texts);
  std::stable_sort(all.begin(), all.end(), TextBefore);
  clear();
  addItems(all);
  // One metrics object for the lot: each fontMetrics() call copies the font.
  const QFontMetrics metrics = fontMetrics();
  m_widths.clear();
  m_widths.reserve(static_cast<std::size_t>(all.size()));
  m_widest = 0;
  for (const QString& text : all) {
    m_widths.push_back(metrics.horizontalAdvance(text) + kItemMargin);
    m_widest = std::max(m_widest, m_widths.back());
  }
  ApplyExtent();
}

int CExtentListBox::InsertString(int position, const QString& text) {
  if (position < 0 || position > count()) position = count();
  insertItem(position, text);
  const int width = Measure(text);
  m_widths.insert(m_widths.begin() + position, width);
  m_widest = std::max(m_widest, width);
  ApplyExtent();
  return position;
}

bool CExtentListBox::DeleteString(int position) {
  if (position < 0 || position >= count()) return false;
  // takeItem hands the item over to the caller, so it has to be deleted here.
  delete takeItem(position);
  const int width = m_widths[static_cast<std::size_t>(position)];
  m_widths.erase(m_widths.begin() + position);
  // Only the loss of a widest item needs a new search: from widths 40, 90, 60, removing 90 gives
  // 60, while removing 40 leaves 90.
  if (width >= m_widest) m_widest = m_widths.empty() ? 0 : *std::max_element(m_widths.begin(), m_widths.end());
  ApplyExtent();
  return true;
}

void CExtentListBox::ResetContent() {
  clear();
  m_widths.clear();
  m_widest = 0;
  ApplyExtent();
}

int CExtentListBox::FindStringExact(const QString& text) const {
  for (int i = 0; i < count(); ++i)
    if (item(i)->text().compare(text, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// The base class sets its own scroll range here, so ours has to be applied after it.
void CExtentListBox::updateGeometries() {
  QListWidget::updateGeometries();
  ApplyExtent();
}

void CExtentListBox::ApplyExtent() {
  // A widest item of 300 pixels in a 200 pixel viewport gives the range 0 to 100; one of 150 gives
  // 0, and the bar is not needed.
  horizontalScrollBar()->setRange(0, std::max(0, m_widest - viewport()->width()));
  horizontalScrollBar()->setPageStep(viewport()->width());
}

} // namespace navcontrol
