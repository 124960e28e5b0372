/*
 * Lays a header button and a combo box over the same spot above a tree and lets them take turns: a
 * click on the header swaps in the combo with its list open, and the closing list swaps the header
 * back and passes the group on to the navigator. Tree signals and filtered tree events reach the
 * same navigator, and calls to it are skipped until SetNavigator has supplied one.
 */
#include "content/navcontrol/CContentPage.h"

#include "content/navcontrol/CGroupComboBox.h"
#include "content/navcontrol/CGroupHeaderButton.h"
#include "content/navcontrol/CPathpaneNavigator.h"
#include "content/navcontrol/PaneLook.h"
#include "content/navcontrol/PathpaneImageList.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QToolTip>
#include <QTreeWidget>

namespace navcontrol {
namespace {

constexpr int kLabelWidth = 36;
constexpr int kHeaderHeight = 19;
constexpr int kTreeTop = 22;
/// The smallest indentation that still leaves room for the expand buttons.
constexpr int kMinimumIndent = 12;

} // namespace

CContentPage::CContentPage(const PathpaneImageList& images, const QFont& font, QWidget* parent)
    : QWidget(parent),
      m_images(images),
      m_combo(new CGroupComboBox(images, this)),
      m_header(new CGroupHeaderButton(this)),
      m_tree(new QTreeWidget(this)) {
  setObjectName(QStringLiteral("235"));
  // Qt no longer erases the background with this set, so paintEvent has to fill the whole
  // rectangle itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  m_tree->setObjectName(QStringLiteral("203"));
  m_tree->setFont(font);
  m_tree->setHeaderHidden(true);
  m_tree->setColumnCount(1);
  m_tree->setIndentation(kMinimumIndent);
  m_tree->setRootIsDecorated(true);
  m_tree->setIconSize(QSize(16, 16));
  // The view does not take ownership of a delegate; the tree as its parent is what deletes it.
  m_tree->setItemDelegate(new ImageListDelegate(images, m_tree));
  // Two filters are needed: key presses arrive at the tree itself, tool tip events at its
  // viewport.
  m_tree->installEventFilter(this);
  m_tree->viewport()->installEventFilter(this);
  m_combo->setFont(font);
  m_combo->hide();
  m_combo->SetHeader(m_header);
  m_combo->onCloseUp = [this] { OnCloseUp(); };
  connect(m_header, &QAbstractButton::clicked, this, [this] { OnHeaderClicked(); });
  connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
    if (m_navigator) m_navigator->OnItemExpanded(item);
  });
  connect(m_tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
    if (m_navigator) m_navigator->OnItemCollapsed(item);
  });
  connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int) {
    if (m_navigator) m_navigator->OpenRequest(m_tree->currentItem(), false);
  });
}

// The tree is a child and is deleted by QWidget's destructor, after this class's part has gone, so
// the filters come off while both are still whole.
CContentPage::~CContentPage() {
  m_tree->viewport()->removeEventFilter(this);
  m_tree->removeEventFilter(this);
}

bool CContentPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_tree && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (m_navigator) m_navigator->OpenRequest(m_tree->currentItem(), false);
      // Enter is consumed even without a navigator, so the tree never handles it itself.
      return true;
    }
  }
  if (watched == m_tree->viewport() && event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    // The event was sent to the viewport, so its position is already in the coordinates itemAt
    // expects.
    QTreeWidgetItem* item = m_tree->itemAt(help->pos());
    const QString tip = item && m_navigator ? m_navigator->InfoTipFor(item) : QString();
    if (tip.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), tip, m_tree->viewport());
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void CContentPage::OnHeaderClicked() {
  m_header->hide();
  m_combo->show();
  m_combo->showPopup();
}

// The header comes back first, even when no entry is current. An entry with an empty text selects
// all contents, but only to leave a classification view; in other views it changes nothing.
void CContentPage::OnCloseUp() {
  const int selected = m_combo->currentIndex();
  m_combo->hide();
  m_header->show();
  if (selected < 0) return;
  const QString text = m_combo->itemText(selected);
  m_header->SetText(text, m_combo->ImageOf(selected));
  if (!m_navigator) return;
  if (!text.isEmpty())
    m_navigator->SelectGroup(m_combo->itemData(selected).toInt(), text);
  else if (m_navigator->IsClassificationView())
    m_navigator->SelectGroup(kGroupAllContents, QString());
}

void CContentPage::resizeEvent(QResizeEvent*) {
  const int w = width();
  // Both controls get the same rectangle, with 2 pixels free on the right: at width 200 they are
  // 162 wide and cover x 36 to 197. They end at y 21, just above the tree's top at 22.
  m_combo->setGeometry(kLabelWidth, 2, w - 38, kHeaderHeight);
  m_header->setGeometry(kLabelWidth, 2, w - 38, kHeaderHeight);
  m_tree->setGeometry(0, kTreeTop, w, height() - kTreeTop);
}

void CContentPage::paintEvent(QPaintEvent*) {
  // Until this has run once, the header's own paintEvent returns without drawing.
  m_header->SetImageList(&m_images);
  QPainter painter(this);
  painter.fillRect(rect(), kPaneBackground);
  painter.setFont(PanePointFont(8));
  painter.setPen(Qt::black);
  painter.drawText(QRect(0, 0, kLabelWidth, kHeaderHeight), Qt::AlignCenter | Qt::TextSingleLine,
                   QStringLiteral("Group"));
}

} // namespace navcontrol
