/*
 * Shows one word of filter bits as a tree of checks and turns the checks back into bits on OK. The
 * subclass picks the word through WordIndex. OnActivate creates the items; the buttons and the
 * space bar then change only the item pictures, and nothing reaches the song or the application
 * before OnOK.
 */
#include "engine/ui/CMidiFilterPropPage.h"

#include "engine/ui/CheckPictureTree.h"
#include "song/CVelmoDoc.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace engineui {

// An item stores its index into this table. Bit 0x02 has no entry, so the pages carry it along as
// they found it.
const MidiFilterKind kMidiFilterKinds[7] = {
    {"Note", 0x01},           {"Poly After Touch", 0x04}, {"Control Change", 0x08}, {"Program Change", 0x10},
    {"Ch After Touch", 0x20}, {"Pitch Bend", 0x40},       {"System Exclusive", 0x80},
};

CMidiFilterPropPage::CMidiFilterPropPage(const MidiSetupContext& context)
    : m_context(context), m_tree(new CheckPictureTree) {
  setObjectName("232");
  m_tree->setObjectName("1005");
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
  // Runs after the tree and buttons have joined the layout, which makes them children of the page.
  // With the filter on them as well, space toggles the current item even when a button has the
  // focus.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
  installEventFilter(this);
}

// The items are made here and not in the constructor, where the subclass's WordIndex could not be
// called yet. A null word shows every kind as passing.
void CMidiFilterPropPage::OnActivate() {
  const std::uint32_t* word = m_context.filters[WordIndex()];
  const std::uint32_t bits = word ? *word : 0;
  for (int kind = 0; kind < 7; ++kind) {
    auto* item = new QTreeWidgetItem(m_tree, {QString(kMidiFilterKinds[kind].name)});
    item->setData(0, kKindRole, kind);
    CheckPictureTree::SetImage(item, (bits & kMidiFilterKinds[kind].bit) ? 1 : 0);
  }
}

void CMidiFilterPropPage::Toggle(QTreeWidgetItem* item) { m_tree->Toggle(item); }

void CMidiFilterPropPage::SetAll(int image) {
  for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* root = m_tree->topLevelItem(i);
    CheckPictureTree::SetImage(root, image);
    for (int child = 0; child < root->childCount(); ++child) CheckPictureTree::SetImage(root->child(child), image);
  }
}

bool CMidiFilterPropPage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
    Toggle(m_tree->currentItem());
    // Taking the key here keeps a focused button from being pressed by it as well.
    return true;
  }
  return SetupPage::eventFilter(watched, event);
}

void CMidiFilterPropPage::SetFilterBit(bool checked, song::MidiFilterSettings& record, std::uint32_t bit) const {
  std::uint32_t& word = record.filters[WordIndex()];
  // Other bits stay as they are: clearing 0x80 in 0x81 leaves 0x01.
  word = checked ? (word | bit) : (word & ~bit);
}

// The song takes all three words at once, so the other two are copied from the application
// unchanged. Without a song, or while SongBusy reports true, nothing is stored and the page still
// returns true.
bool CMidiFilterPropPage::OnOK() {
  if (!m_context.song || SongBusy(m_context)) return true;
  song::MidiFilterSettings record;
  for (int i = 0; i < 3; ++i) record.filters[i] = m_context.filters[i] ? *m_context.filters[i] : 0;
  for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = m_tree->topLevelItem(i);
    // The kind comes from the item's data, not from its place in the tree.
    const int kind = item->data(0, kKindRole).toInt();
    if (kind >= 0 && kind < 7)
      SetFilterBit(CheckPictureTree::Image(item) != 0, record, kMidiFilterKinds[kind].bit);
  }
  m_context.song->SetMidiFilters(record);
  // After this, a page whose OnOK runs later starts from the new words and does not undo this
  // page's change.
  for (int i = 0; i < 3; ++i)
    if (m_context.filters[i]) *m_context.filters[i] = record.filters[i];
  return true;
}

} // namespace engineui
