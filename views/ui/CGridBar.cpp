/*
 * Translates between one grid code and the two list indexes that show it. The last code is kept in
 * m_code, because reading the lists back builds on it.
 */
#include "views/ui/CGridBar.h"

#include "views/model/TimeGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QStyle>

namespace views {

namespace {

constexpr int kCaptionWidth = 28;
constexpr int kListGap = 4;
constexpr int kBarHeight = 26;

/// A list as wide as a vertical scroll bar plus 26 pixels.
int ListWidth() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 26; }

} // namespace

CGridBar::CGridBar(QWidget* parent)
    : QToolBar(parent), m_caption(new QLabel(QStringLiteral("Grid"), this)),
      m_values(new QComboBox(this)), m_variants(new QComboBox(this)) {
  QFont font(QStringLiteral("Arial"));
  font.setPointSize(8);
  m_caption->setFont(font);
  m_caption->setFixedWidth(kCaptionWidth);
  addWidget(m_caption);
  for (QComboBox* list : {m_values, m_variants}) {
    list->setFixedWidth(ListWidth());
    addWidget(list);
  }
  layout()->setSpacing(kListGap);  // the second list stands 4 pixels right of the first
}

void CGridBar::SetGridValue(std::uint16_t code) {
  m_code = code;
  const GridListSelection s = GridListsForCode(code);
  // A combo box without entries stays at index -1, so the lists have to be filled before a code
  // can show.
  m_values->setCurrentIndex(s.value);
  m_variants->setCurrentIndex(s.variant);
}

std::uint16_t CGridBar::GetGridValue() {
  const int value = m_values->currentIndex();
  // Leaves m_code as it was, so the last code survives an empty choice.
  if (value < 0) return 0;
  m_code = GridCodeForLists(m_code, value, m_variants->currentIndex());
  return m_code;
}

QSize CGridBar::sizeHint() const {
  // With a scroll bar 17 pixels wide, each list is 43 wide and the hint is 120 by 26.
  return {2 * QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 86, kBarHeight};
}

} // namespace views
