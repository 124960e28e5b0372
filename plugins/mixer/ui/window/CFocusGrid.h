#pragma once
// CFocusGrid: the mixer window's table of controls for the keyboard: one row per strip or row
// of buttons, empty cells where a strip lacks a control, and a current cell. Tab and the
// arrows move the focus over it (FocusWalk). [UI thread]

#include "plugins/mixer/ui/window/FocusWalk.h"

#include <QPointer>
#include <QWidget>

#include <vector>

namespace mixerui {

class CFocusGrid {
 public:
  /// Appends an empty row and makes it current. 1.
  int AddCurrentRow();
  /// Appends an empty row; its index.
  int AddRow();
  /// 0 for a null control or a row that does not exist.
  int AddControl(QWidget* control, int row);
  int AddEmpty(int row);
  void Clear();
  /// Makes the control's cell current without moving the focus; 0 when not in the grid.
  int Locate(const QWidget* control);
  int SetCurrent(int row, int column);
  /// Focuses the cell when it can take the focus, and makes it current.
  int FocusCell(int row, int column);
  int FocusCurrent() { return FocusCell(m_current.row, m_current.column); }
  GridCell GetCurrent() const { return m_current; }
  int Next() { return Move(WalkNext); }
  int Previous() { return Move(WalkPrevious); }
  int Down() { return Move(WalkDown); }
  int Up() { return Move(WalkUp); }

  /// Visible, enabled, taking the focus by Tab, and for a switch its own enabled state.
  static bool IsFocusable(const QWidget* control);

 private:
  using Walk = std::optional<GridCell> (*)(const std::vector<int>&, GridCell, const CellFocusable&);
  int Move(Walk walk);
  QWidget* CellAt(int row, int column) const;

  std::vector<std::vector<QPointer<QWidget>>> m_rows;
  GridCell m_current;
};

} // namespace mixerui
