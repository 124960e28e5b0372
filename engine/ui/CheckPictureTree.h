#pragma once
// A tree whose items start with a 13 x 13 check picture (0 an empty box, 1 a checked box, 2 a
// greyed checked box). A mouse press on an item's picture toggles it; a press on its label
// only selects it. [UI thread]

#include <QTreeWidget>

#include <functional>

namespace engineui {

class CheckPictureTree final : public QTreeWidget {
 public:
  /// The item data role holding an item's picture number.
  static constexpr int kImageRole = Qt::UserRole + 1;

  explicit CheckPictureTree(QWidget* parent = nullptr);

  static void SetImage(QTreeWidgetItem* item, int image);
  static int Image(const QTreeWidgetItem* item);
  /// A click on `item`'s picture: `onToggle` when set, else the picture flips between 0 and 1.
  void Toggle(QTreeWidgetItem* item);
  std::function<void(QTreeWidgetItem*)> onToggle;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
};

} // namespace engineui
