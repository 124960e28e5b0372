#pragma once
// What the column tests share: a shown window that ends a column's in-place edit as the grid
// and the panel do, and a menu chooser that records the menu and picks a chosen id.

#include "views/ui/columns/CTrkColumn.h"
#include "views/ui/columns/ColumnMenuPopup.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cstdint>
#include <optional>

namespace views::test {

/// A window over the column's cells: when the edit loses the focus it ends it on `info`.
class EditHost final : public QWidget {
 public:
  explicit EditHost(CTrkColumn& column) : m_column(column) { resize(240, 60); }

  song::SongTrackInfo info;
  int ends = 0;
  bool endAnswer = false;

 protected:
  bool event(QEvent* event) override {
    if (event->type() != ColumnEditEvent::EventType()) return QWidget::event(event);
    ++ends;
    endAnswer = m_column.EndEdit(info);
    return true;
  }

 private:
  CTrkColumn& m_column;
};

/// Installs a chooser for its lifetime: it keeps the menu shown and answers `pick`.
class PickFromMenu {
 public:
  explicit PickFromMenu(std::uint32_t pick) : m_pick(pick) {
    m_previous = SetColumnMenuChooser([this](QWidget*, const QPoint&, const ColumnMenu& menu) {
      shown = menu;
      return m_pick;
    });
  }
  ~PickFromMenu() { SetColumnMenuChooser(std::move(m_previous)); }
  void Pick(std::uint32_t id) { m_pick = id; }

  std::optional<ColumnMenu> shown;

 private:
  std::uint32_t m_pick;
  ColumnMenuChooser m_previous;
};

/// A cell of `column` drawn on white at (0, 0), `height` tall, with `mode`.
inline QImage DrawnCell(CTrkColumn& column, const song::SongTrackInfo& info, int mode, int height = 20) {
  QImage image(column.Width(), height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  column.DrawCell(painter, 0, 0, height, info, mode);
  return image;
}

} // namespace views::test
