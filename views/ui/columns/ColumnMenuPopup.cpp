/*
 * Shows a column's menu as a QMenu and answers the chosen item's id, or 0 when it is dismissed. A
 * chooser installed beforehand takes the place of the popup and receives the same window, point
 * and menu.
 */
#include "views/ui/columns/ColumnMenuPopup.h"

#include "shared/pictures/PictureText.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace views {
namespace {

ColumnMenuChooser& InstalledChooser() {
  static ColumnMenuChooser chooser;
  return chooser;
}

std::uint32_t PopUp(QWidget* window, const QPoint& point, const ColumnMenu& menu) {
  QMenu popup(window);
  FillQMenu(popup, menu.items);
  // The call blocks until the menu closes. The point is in window coordinates and is mapped to the
  // screen; without a window it is taken as a screen position already.
  const QAction* chosen = popup.exec(window ? window->mapToGlobal(point) : point);
  return chosen ? chosen->data().toUInt() : 0;
}

} // namespace

ColumnMenuChooser SetColumnMenuChooser(ColumnMenuChooser chooser) {
  ColumnMenuChooser previous = std::move(InstalledChooser());
  InstalledChooser() = std::move(chooser);
  return previous;
}

std::uint32_t ChooseFromColumnMenu(QWidget* window, const QPoint& point, const ColumnMenu& menu) {
  if (const ColumnMenuChooser& chooser = InstalledChooser()) return chooser(window, point, menu);
  return PopUp(window, point, menu);
}

void FillQMenu(QMenu& target, const std::vector<ColumnMenuItem>& items) {
  for (const ColumnMenuItem& item : items) {
    const QString text = pictures::TextFromLegacy(item.text.c_str());
    if (item.separator) {
      target.addSeparator();
    } else if (item.IsSubmenu()) {
      QMenu* sub = target.addMenu(text);
      FillQMenu(*sub, item.submenu);
      // An entry is made checkable only when it is checked, so unchecked ones stay plain entries.
      sub->menuAction()->setCheckable(item.checked);
      sub->menuAction()->setChecked(item.checked);
    } else {
      QAction* action = target.addAction(text);
      action->setData(item.id);
      action->setCheckable(item.checked);
      action->setChecked(item.checked);
    }
  }
}

} // namespace views
