#pragma once
// CExtentListBox: a sorted list whose horizontal scroll range follows its widest item: every
// item's width (its text extent in the list's font plus 6 pixels) is kept in list order, and
// the range is the widest width less the visible width. Sorting compares without regard to
// case, as the platform's list boxes do. [UI thread]

#include <QListWidget>

#include <vector>

namespace navcontrol {

class CExtentListBox : public QListWidget {
 public:
  explicit CExtentListBox(QWidget* parent = nullptr);

  /// Adds `text` at its sorted place; returns that position.
  int AddString(const QString& text);
  /// Adds every text of `texts` at its sorted place (one sort for the lot).
  void AddStrings(const QStringList& texts);
  /// Inserts `text` at `position` (-1: the end) without sorting; returns the position.
  int InsertString(int position, const QString& text);
  /// Deletes the item at `position`; false when there is none.
  bool DeleteString(int position);
  /// Empties the list.
  void ResetContent();
  /// The position of the item whose text equals `text` without regard to case, or -1.
  int FindStringExact(const QString& text) const;

  /// The horizontal extent: the widest item's width, 0 for an empty list.
  int HorizontalExtent() const { return m_widest; }

 protected:
  void updateGeometries() override;

 private:
  int Measure(const QString& text) const;
  int SortedPosition(const QString& text) const;
  void ApplyExtent();

  std::vector<int> m_widths;
  int m_widest = 0;
};

} // namespace navcontrol
