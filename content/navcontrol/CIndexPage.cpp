/*
 * Fills its whole area with one keyword list and forwards a double-clicked item's text to the
 * navigator, if one is set.
 */
#include "content/navcontrol/CIndexPage.h"

#include "content/navcontrol/CExtentListBox.h"
#include "content/navcontrol/CPathpaneNavigator.h"
#include "content/navcontrol/PaneLook.h"

namespace navcontrol {

CIndexPage::CIndexPage(const QFont& font, QWidget* parent) : QWidget(parent), m_list(new CExtentListBox(this)) {
  setObjectName(QStringLiteral("236"));
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, kPaneBackground);
  setPalette(colours);
  m_list->setObjectName(QStringLiteral("205"));
  // The font has to be set before texts go in, since the list measures each one as it is added.
  m_list->setFont(font);
  connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    if (m_navigator && item) m_navigator->OpenKeyword(item->text());
  });
}

void CIndexPage::resizeEvent(QResizeEvent*) { m_list->setGeometry(rect()); }

} // namespace navcontrol
