#pragma once
// Shows a column's menu (ColumnMenu) as a popup at a point of a window and answers the chosen
// id, 0 when the menu was dismissed. The popup is a QMenu by default; tests install a chooser
// that picks an id without showing anything. [UI thread]

#include "views/model/columns/ColumnMenu.h"

#include <QPoint>

#include <cstdint>
#include <functional>

class QMenu;
class QWidget;

namespace views {

/// Picks an id of `menu` opened at `point` (pixels of `window`); 0 for none.
using ColumnMenuChooser = std::function<std::uint32_t(QWidget* window, const QPoint& point, const ColumnMenu& menu)>;

/// Replaces the chooser (null: the QMenu popup again) and answers the previous one.
ColumnMenuChooser SetColumnMenuChooser(ColumnMenuChooser chooser);

/// Runs the installed chooser, or the QMenu popup.
std::uint32_t ChooseFromColumnMenu(QWidget* window, const QPoint& point, const ColumnMenu& menu);

/// Fills `target` with the entries of `menu`: texts from the legacy code page, each command's
/// id as its action data, checks, separators, submenus. Column breaks have no QMenu form and
/// are left out.
void FillQMenu(QMenu& target, const std::vector<ColumnMenuItem>& items);

} // namespace views
