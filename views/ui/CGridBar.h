#pragma once
// CGridBar: the tool bar that chooses the views' editing grid: the caption "Grid" and two
// drop-down lists, the note value (an eighth entry switches the grid off) and its variant
// (plain, dotted, tuplets). The frame fills the lists with its entry pictures, docks the bar
// and reads the chosen code (views/model/TimeGrid.h). [UI thread]

#include <QToolBar>

#include <cstdint>

class QComboBox;
class QLabel;

namespace views {

class CGridBar : public QToolBar {
 public:
  explicit CGridBar(QWidget* parent = nullptr);

  /// Stores the code and shows it in the lists.
  void SetGridValue(std::uint16_t code);
  /// The code the lists choose; stores it. No value chosen: 0; the off entry: the last code
  /// with snapping off.
  std::uint16_t GetGridValue();

  QComboBox* ValueList() const { return m_values; }
  QComboBox* VariantList() const { return m_variants; }
  /// Two list widths plus the caption, 26 pixels high.
  QSize sizeHint() const override;

 private:
  QLabel* m_caption;
  QComboBox* m_values;
  QComboBox* m_variants;
  std::uint16_t m_code = 0;
};

} // namespace views
