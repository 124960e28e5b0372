#include "engine/ui/CMidiFilterPropPage.h"

#include "song/CVelmoDoc.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>

namespace engineui {

const MidiFilterKind kMidiFilterKinds[7] = {
    {"Note", 0x01},           {"Poly After Touch", 0x04}, {"Control Change", 0x08}, {"Program Change", 0x10},
    {"Ch After Touch", 0x20}, {"Pitch Bend", 0x40},       {"System Exclusive", 0x80},
};

namespace {

constexpr int kImageSize = 13;

/// The check pictures: 0 an empty box, 1 a checked box, 2 a greyed checked box.
QIcon CheckPicture(int image) {
  QPixmap picture(kImageSize, kImageSize);
  picture.fill(image == 2 ? QColor(192, 192, 192) : QColor(Qt::white));
  QPainter painter(&picture);
  painter.setPen(QColor(128, 128, 128));
  painter.drawRect(0, 0, kImageSize - 1, kImageSize - 1);
  if (image != 0) {
    painter.setPen(QPen(image == 2 ? QColor(128, 128, 128) : QColor(Qt::black), 2));
    painter.drawPolyline(QPolygon({QPoint(3, 6), QPoint(5, 9), QPoint(10, 3)}));
  }
  return QIcon(picture);
}

} // namespace

CMidiFilterPropPage::CMidiFilterPropPage(const MidiSetupContext& context)
    : m_context(context), m_tree(new QTreeWidget) {
  setObjectName("232");
  m_tree->setObjectName("1005");
  m_tree->setHeaderHidden(true);
  m_tree->setRootIsDecorated(false);
  m_tree->setIconSize(QSize(kImageSize, kImageSize));
  auto* layout = new QGridLayout(this);
  layout->addWidget(m_tree, 0, 0, 1, 2);
  auto* all = new QPushButton("Select All");
  all->setObjectName("1006");
  auto* none = new QPushButton("Claer All");
  none->setObjectName("13025");
  layout->addWidget(all, 1, 0);
  layout->addWidget(none, 1, 1);
  QObject::connect(all, &QPushButton::clicked, this, [this] { SetAll(1); });
  QObject::connect(none, &QPushButton::clicked, this, [this] { SetAll(0); });
  m_tree->viewport()->installEventFilter(this);
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
  installEventFilter(this);
}

void CMidiFilterPropPage::OnActivate() {
  const std::uint32_t* word = m_context.filters[WordIndex()];
  const std::uint32_t bits = word ? *word : 0;
  for (int kind = 0; kind < 7; ++kind) {
    auto* item = new QTreeWidgetItem(m_tree, {QString(kMidiFilterKinds[kind].name)});
    item->setData(0, kKindRole, kind);
    SetImage(item, (bits & kMidiFilterKinds[kind].bit) ? 1 : 0);
  }
}

void CMidiFilterPropPage::SetImage(QTreeWidgetItem* item, int image) {
  item->setData(0, kImageRole, image);
  item->setIcon(0, CheckPicture(image));
}

void CMidiFilterPropPage::Toggle(QTreeWidgetItem* item) {
  if (item) SetImage(item, item->data(0, kImageRole).toInt() == 0 ? 1 : 0);
}

void CMidiFilterPropPage::SetAll(int image) {
  for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* root = m_tree->topLevelItem(i);
    SetImage(root, image);
    for (int child = 0; child < root->childCount(); ++child) SetImage(root->child(child), image);
  }
}

bool CMidiFilterPropPage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
    Toggle(m_tree->currentItem());
    return true;
  }
  if (watched == m_tree->viewport() && event->type() == QEvent::MouseButtonPress) {
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    QTreeWidgetItem* item = m_tree->itemAt(at);
    if (item) {
      // Only the check picture at the item's start toggles; the label selects as usual.
      const QRect row = m_tree->visualItemRect(item);
      const int imageEnd = row.left() + m_tree->iconSize().width() + 2 * m_tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 2;
      if (at.x() < imageEnd) Toggle(item);
    }
  }
  return SetupPage::eventFilter(watched, event);
}

void CMidiFilterPropPage::SetFilterBit(bool checked, song::MidiFilterSettings& record, std::uint32_t bit) const {
  std::uint32_t& word = record.filters[WordIndex()];
  word = checked ? (word | bit) : (word & ~bit);
}

void CMidiFilterPropPage::OnOK() {
  if (!m_context.song || SongBusy(m_context)) return;
  song::MidiFilterSettings record;
  for (int i = 0; i < 3; ++i) record.filters[i] = m_context.filters[i] ? *m_context.filters[i] : 0;
  for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = m_tree->topLevelItem(i);
    // The kind comes from the item's data, not from its place in the tree.
    const int kind = item->data(0, kKindRole).toInt();
    if (kind >= 0 && kind < 7)
      SetFilterBit(item->data(0, kImageRole).toInt() != 0, record, kMidiFilterKinds[kind].bit);
  }
  m_context.song->SetMidiFilters(record);
  for (int i = 0; i < 3; ++i)
    if (m_context.filters[i]) *m_context.filters[i] = record.filters[i];
}

} // namespace engineui
