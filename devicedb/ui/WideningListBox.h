#pragma once
// WideningListBox: a list box whose horizontal scroll extent grows with the strings added, so
// long names can be scrolled to; the extent never shrinks. Each entry carries a number (its
// item data). Programmatic selection does not report a change; the user's does. [UI thread]

#include <QListWidget>

#include <functional>

namespace devicedb::ui {

class WideningListBox final : public QListWidget {
 public:
  explicit WideningListBox(QWidget* parent);

  /// Appends `text` with `itemData`, widens the extent; returns the new entry's index.
  int AddStringWiden(const QString& text, int itemData = 0);
  /// Inserts `text` at `index` (appends for -1), widens the extent; returns its index.
  int InsertStringWiden(int index, const QString& text, int itemData = 0);
  /// Makes the extent at least the width of `text` and one blank in the list's font.
  void WidenHorizontalExtent(const QString& text);
  /// The horizontal extent in pixels.
  int HorizontalExtent() const { return m_extent; }

  /// Empties the list (the extent stays).
  void ResetContent();
  int ItemData(int index) const;
  /// The selected entry's index, or -1.
  int SelectedIndex() const;
  /// Selects entry `index` (-1: none) without reporting a change.
  void SetSelectedIndex(int index);

  /// Called when the user changes the selection.
  std::function<void()> onSelectionChanged;

 protected:
  void updateGeometries() override;

 private:
  int m_extent = 0;
  bool m_settingSelection = false;
};

} // namespace devicedb::ui
