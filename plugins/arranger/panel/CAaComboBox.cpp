/*
 * Gives a drop-down list its own item drawing and reports when the popup closes. The delegate asks
 * the list for colour and height at each call, so SetTextColour has two targets: m_textColour for
 * the items and the palette for the closed box.
 */
#include "plugins/arranger/panel/CAaComboBox.h"

#include "plugins/arranger/module/CBandkitApp.h"
#include "plugins/arranger/panel/PanelColours.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace arranger {

namespace {

/// Draws an item: the highlight or the window colour, then the text, vertically centred.
class ItemDelegate final : public QStyledItemDelegate {
 public:
  // The cast is needed because a QObject parent must be non-const. As a child of the list the
  // delegate is deleted with it, so m_list stays valid.
  explicit ItemDelegate(const CAaComboBox* list) : QStyledItemDelegate(const_cast<CAaComboBox*>(list)), m_list(list) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & (QStyle::State_Selected | QStyle::State_MouseOver);
    painter->fillRect(option.rect, selected ? kListHighlight : option.palette.color(QPalette::Base));
    painter->setFont(UiFont());
    painter->setPen(m_list->TextColour());
    painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, index.data().toString());
  }

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    return QSize(m_list->width(), m_list->ItemHeight());
  }

 private:
  const CAaComboBox* m_list;
};

} // namespace

CAaComboBox::CAaComboBox(QWidget* panel, int id) : QComboBox(panel), m_id(id) {
  setObjectName(QString::number(id));
  setFont(UiFont());
  setItemDelegate(new ItemDelegate(this));
}

void CAaComboBox::SetTextColour(const QColor& colour) {
  m_textColour = colour;
  QPalette palette = this->palette();
  palette.setColor(QPalette::Text, colour);
  palette.setColor(QPalette::ButtonText, colour);
  setPalette(palette);
}

int CAaComboBox::ItemHeight() const { return UiFont().pixelSize() + 3; }

void CAaComboBox::hidePopup() {
  // The base class closes the popup first, so the callback may hide the list itself. It also runs
  // when hidePopup() is called with no popup open.
  QComboBox::hidePopup();
  if (m_onClosedUp) m_onClosedUp();
}

} // namespace arranger
