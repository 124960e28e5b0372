/*
 * Keeps rows of widget pointers and one current cell, and turns keyboard moves into focus changes.
 * Rows must exist before they are filled, and each control or gap goes to the end of its row, so
 * the order of calls fixes the columns. The pointers are QPointers: a deleted widget leaves an
 * empty cell, not a dangling one.
 */
#include "plugins/mixer/ui/window/CFocusGrid.h"

#include "plugins/mixer/ui/controls/CSwBtn.h"

namespace mixerui {

// Changes the current row but keeps the current column, and returns 1 where AddRow returns the
// index.
int CFocusGrid::AddCurrentRow() {
  m_rows.emplace_back();
  m_current.row = static_cast<int>(m_rows.size()) - 1;
  return 1;
}

int CFocusGrid::AddRow() {
  m_rows.emplace_back();
  return static_cast<int>(m_rows.size()) - 1;
}

int CFocusGrid::AddControl(QWidget* control, int row) {
  if (!control || row < 0 || row >= static_cast<int>(m_rows.size())) return 0;
  m_rows[row].emplace_back(control);
  return 1;
}

// The gap keeps later controls in their column: after one control and one gap, the next control
// lands in column 2.
int CFocusGrid::AddEmpty(int row) {
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return 0;
  m_rows[row].emplace_back();
  return 1;
}

void CFocusGrid::Clear() {
  m_rows.clear();
  m_current = GridCell{};
}

// On failure the current cell stays as it was.
int CFocusGrid::Locate(const QWidget* control) {
  if (!control) return 0;
  for (int row = 0; row < static_cast<int>(m_rows.size()); ++row) {
    for (int column = 0; column < static_cast<int>(m_rows[row].size()); ++column) {
      if (m_rows[row][column] == control) {
        m_current = GridCell{row, column};
        return 1;
      }
    }
  }
  return 0;
}

// Null stands both for a position outside the grid and for an empty cell; IsFocusable turns down
// both.
QWidget* CFocusGrid::CellAt(int row, int column) const {
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return nullptr;
  if (column < 0 || column >= static_cast<int>(m_rows[row].size())) return nullptr;
  return m_rows[row][column];
}

int CFocusGrid::SetCurrent(int row, int column) {
  if (row < 0 || row >= static_cast<int>(m_rows.size()) || column < 0 ||
      column >= static_cast<int>(m_rows[row].size()))
    return 0;
  m_current = GridCell{row, column};
  return 1;
}

// The focus policy must be exactly StrongFocus. A CSwBtn has an enabled state of its own besides
// the widget's, and both must be on.
bool CFocusGrid::IsFocusable(const QWidget* control) {
  if (!control || !control->isVisible() || !control->isEnabled() || control->focusPolicy() != Qt::StrongFocus)
    return false;
  const auto* button = dynamic_cast<const CSwBtn*>(control);
  return !button || button->IsEnabled();
}

int CFocusGrid::FocusCell(int row, int column) {
  QWidget* control = CellAt(row, column);
  if (!IsFocusable(control)) return 0;
  // The cell is updated before setFocus, so handlers that run during the focus change already see
  // the new position.
  m_current = GridCell{row, column};
  control->setFocus(Qt::TabFocusReason);
  return 1;
}

// The walk function gets only row lengths, such as {3, 1}, and a focus test, so it needs no
// widgets. If it finds no target, focus and current cell stay put.
int CFocusGrid::Move(Walk walk) {
  std::vector<int> lengths;
  lengths.reserve(m_rows.size());
  for (const auto& row : m_rows) lengths.push_back(static_cast<int>(row.size()));
  const std::optional<GridCell> target =
      walk(lengths, m_current, [this](int row, int column) { return IsFocusable(CellAt(row, column)); });
  return target ? FocusCell(target->row, target->column) : 0;
}

} // namespace mixerui
