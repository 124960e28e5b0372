/*
 * Cuts a tool-bar strip into masked pixmaps and shows them in a combo box without text. An item
 * carries its image index as user data; the list's delegate and the closed field both look the
 * pixmap up through Image() and draw it with PaintImageItem, so the two look alike.
 */
#include "widgets/CImageCombo.h"

#include "widgets/ProgramPictures.h"

#include <QBitmap>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QStylePainter>

namespace widgets {

namespace {

constexpr int kItemHeight = 18;
const QColor kMaskColour(0xC0, 0xC0, 0xC0);
const QColor kFrameColour(0xFF, 0x00, 0x00);

class ImageItemDelegate final : public QStyledItemDelegate {
 public:
  // The combo is also the delegate's parent and so deletes it; setItemDelegate takes no ownership.
  explicit ImageItemDelegate(CImageCombo& combo) : QStyledItemDelegate(&combo), m_combo(combo) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    PaintImageItem(*painter, option.rect, m_combo.Image(index.data(Qt::UserRole).toInt()),
                   option.state & QStyle::State_Selected);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), kItemHeight};
  }

 private:
  const CImageCombo& m_combo;
};

} // namespace

void PaintImageItem(QPainter& painter, const QRect& rect, const QPixmap& image, bool framed) {
  painter.fillRect(rect, Qt::white);
  if (!image.isNull()) painter.drawPixmap(rect.left() + 1, rect.top() + 1, image);
  painter.setPen(framed ? kFrameColour : QColor(Qt::white));
  painter.setBrush(Qt::NoBrush);
  // With a one-pixel pen, drawRect puts its right and bottom lines one pixel beyond the rectangle,
  // so shrinking it by one keeps the frame inside rect.
  painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

CImageCombo::CImageCombo(QWidget* parent) : QComboBox(parent) { setItemDelegate(new ImageItemDelegate(*this)); }

std::vector<QPixmap> ToolBarPictures(std::uint16_t id) {
  const ToolBarLayoutInfo layout = ToolBarResource(id);
  const QPixmap strip = BitmapResource(id);
  std::vector<QPixmap> images;
  if (strip.isNull()) return images;
  for (int i = 0; i < layout.count; ++i) {
    // The images lie side by side: at a width of 16, image 2 is cut from x = 32.
    QPixmap image = strip.copy(QRect(QPoint(i * layout.imageSize.width(), 0), layout.imageSize));
    image.setMask(image.createMaskFromColor(kMaskColour));
    images.push_back(image);
  }
  return images;
}

BOOL CImageCombo::LoadImages(std::uint16_t id) {
  // The items' data are positions in m_images, so images and items are replaced together.
  m_images = ToolBarPictures(id);
  clear();
  for (int i = 0; i < static_cast<int>(m_images.size()); ++i) addItem(QString(), i);
  return m_images.empty() ? FALSE : TRUE;
}

QPixmap CImageCombo::Image(int index) const {
  // An index outside the vector gives a null pixmap, which PaintImageItem skips; this also covers
  // an empty combo, whose missing data converts to 0.
  return index >= 0 && index < static_cast<int>(m_images.size()) ? m_images[index] : QPixmap();
}

void CImageCombo::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  option.currentText.clear();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  PaintImageItem(painter, field, Image(currentData().toInt()), hasFocus());
}

} // namespace widgets
