#pragma once
// CFitComboBox and CFitListBox: a combo box whose drop-down list and a list box whose
// scrolling extent widen to the longest text added, never narrowing. [UI thread]

#include <QComboBox>
#include <QListWidget>

namespace widgets {

class CFitComboBox final : public QComboBox {
 public:
  using QComboBox::QComboBox;

  /// Adds `text` at the end (item data `data`) and widens the list for it; its index.
  int AddString(const QString& text, const QVariant& data = {});
  /// Inserts `text` at `index` and widens the list for it; its index.
  int InsertString(int index, const QString& text, const QVariant& data = {});
  /// The drop-down list becomes as wide as `text` with a blank, plus a scroll bar, unless it
  /// is wider already.
  void FitDroppedWidth(const QString& text);
  int DroppedWidth() const;
};

class CFitListBox final : public QListWidget {
 public:
  using QListWidget::QListWidget;

  int AddString(const QString& text);
  int InsertString(int index, const QString& text);
  /// The scrolling extent becomes `text`'s width with a blank unless it is wider already.
  void FitHorizontalExtent(const QString& text);
  int HorizontalExtent() const { return m_extent; }

 private:
  int m_extent = 0;
};

} // namespace widgets
