/*
 * Paints a strip of equally wide tabs and keeps one of three stacked pages visible below it.
 * Labels must be inserted before CreatePages, which measures them and builds the pages, and the
 * navigator and control can be handed over only after it. Until then the page pointers are null,
 * so the accessors return null and the setters do nothing. Painting and mouse presses both use
 * TabRect, so the clickable areas match the drawn tabs.
 */
#include "content/navcontrol/CPaneTabCtrl.h"

#include "content/navcontrol/CContentPage.h"
#include "content/navcontrol/CGroupHeaderButton.h"
#include "content/navcontrol/CIndexPage.h"
#include "content/navcontrol/CSearchPage.h"
#include "content/navcontrol/PaneLook.h"
#include "content/navcontrol/PathpaneImageList.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace navcontrol {
namespace {

constexpr unsigned kSelectedTabFace = 243;
constexpr unsigned kTabFace = 244;
constexpr int kTabHeight = 20;
constexpr int kTabPadding = 15;
constexpr int kLabelTop = 5;
constexpr int kPageCount = 3;

} // namespace

CPaneTabCtrl::CPaneTabCtrl(const PathpaneImageList& images, const QFont& font, QWidget* parent)
    : QWidget(parent),
      m_images(images),
      m_font(font),
      m_selectedFace(LoadModuleBitmap(kSelectedTabFace)),
      m_face(LoadModuleBitmap(kTabFace)) {
  setObjectName(QStringLiteral("103"));
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void CPaneTabCtrl::InsertTab(const QString& label) { m_labels.push_back(label); }

void CPaneTabCtrl::CreatePages() {
  // This must be the font paintEvent uses, or the labels would not fit the measured width. Label
  // widths of 45, 32 and 38 give tabs 60 wide, starting at x 0, 60 and 120.
  const QFontMetrics metrics(PanePixelFont(10));
  int widest = 0;
  for (const QString& label : m_labels) widest = std::max(widest, metrics.horizontalAdvance(label.left(1024)));
  m_tabWidth = widest + kTabPadding;
  m_content = new CContentPage(m_images, m_font, this);
  m_index = new CIndexPage(m_font, this);
  m_search = new CSearchPage(m_font, this);
  m_currentPage = 0;
  m_index->hide();
  m_search->hide();
  LayoutPages();
}

QWidget* CPaneTabCtrl::Page(int index) const {
  switch (index) {
    case 0: return m_content;
    case 1: return m_index;
    case 2: return m_search;
    default: return nullptr;
  }
}

QRect CPaneTabCtrl::TabRect(int index) const { return QRect(index * m_tabWidth, 0, m_tabWidth, kTabHeight); }

// Pages start at y 21, below the strip and one extra row. The height is held at 0 or more, so a
// control 15 pixels high gets pages of height 0. Resizes before CreatePages find no pages and do
// nothing.
void CPaneTabCtrl::LayoutPages() {
  const int top = kTabHeight + 1;
  for (int i = 0; i < kPageCount; ++i) {
    QWidget* page = Page(i);
    if (!page) continue;
    page->setGeometry(0, top, width(), std::max(0, height() - kTabHeight - 1));
    page->raise();
    page->setVisible(i == m_currentPage);
  }
}

// An index without a page is ignored and the shown page stays. The old page is hidden before
// m_currentPage changes, since that field is what finds it.
void CPaneTabCtrl::ShowPage(int index) {
  QWidget* page = Page(index);
  if (!page) return;
  if (QWidget* shown = Page(m_currentPage)) shown->hide();
  m_currentPage = index;
  page->show();
  page->setFocus();
  // The strip has to be redrawn because the two tabs involved swap their faces.
  update();
}

QTreeWidget* CPaneTabCtrl::Tree() const { return m_content ? m_content->Tree() : nullptr; }
CGroupComboBox* CPaneTabCtrl::GroupCombo() const { return m_content ? m_content->GroupCombo() : nullptr; }
CExtentListBox* CPaneTabCtrl::IndexList() const { return m_index ? m_index->List() : nullptr; }

void CPaneTabCtrl::SetGroupHeader(const QString& text, int image) {
  if (m_content) m_content->GroupHeader()->SetText(text, image);
}

void CPaneTabCtrl::SetNavigator(CPathpaneNavigator* navigator) {
  if (m_content) m_content->SetNavigator(navigator);
  if (m_index) m_index->SetNavigator(navigator);
  if (m_search) m_search->SetNavigator(navigator);
}

void CPaneTabCtrl::SetControl(CPathpaneCtrl* control) {
  if (m_search) m_search->SetControl(control);
}

void CPaneTabCtrl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Only the strip is filled: the pages cover the rest.
  painter.fillRect(QRect(0, 0, width(), kTabHeight + 1), kPaneBackground);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setFont(PanePixelFont(10));
  painter.setPen(Qt::black);
  for (int i = 0; i < m_labels.size(); ++i) {
    const QRect tab = TabRect(i);
    const QImage& face = i == m_currentPage ? m_selectedFace : m_face;
    if (!face.isNull()) painter.drawImage(tab, face);
    painter.drawText(tab.adjusted(0, kLabelTop, 0, 0), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                     m_labels[i]);
  }
}

void CPaneTabCtrl::resizeEvent(QResizeEvent*) { LayoutPages(); }

void CPaneTabCtrl::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  for (int i = 0; i < m_labels.size(); ++i) {
    if (TabRect(i).contains(event->position().toPoint())) {
      // A press on the tab already shown does nothing, so the focus does not move to its page.
      if (i != m_currentPage) ShowPage(i);
      return;
    }
  }
}

} // namespace navcontrol
