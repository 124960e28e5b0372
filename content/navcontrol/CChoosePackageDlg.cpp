/*
 * Lets the user pick one of several titled URLs. AddItem collects parallel lists of titles and
 * URLs, the first show copies the titles into the list box, and Select turns the chosen row back
 * into a URL before closing the dialog. Items therefore have to be added before the first show.
 */
#include "content/navcontrol/CChoosePackageDlg.h"

#include "content/navcontrol/CExtentListBox.h"
#include "content/navcontrol/NavigatorText.h"
#include "content/navcontrol/PaneLook.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace navcontrol {

CChoosePackageDlg::CChoosePackageDlg(QWidget* parent) : QDialog(parent), m_list(new CExtentListBox(this)) {
  setObjectName(QStringLiteral("242"));
  setWindowTitle(QStringLiteral("Choose Package"));
  setFont(PanePointFont(8.5));
  m_list->setObjectName(QStringLiteral("217"));
  auto* select = new QPushButton(QStringLiteral("Select"), this);
  select->setObjectName(QStringLiteral("1"));
  select->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_list);
  layout->addWidget(select);
  connect(select, &QPushButton::clicked, this, [this] { Select(); });
  connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { Select(); });
}

// A repeated URL adds no entry. Repeated titles are numbered: adding "A" three times with
// different URLs gives "A (1)", "A (2)", "A (3)", the first being renamed when the second arrives.
void CChoosePackageDlg::AddItem(const QString& title, const QString& url) {
  const QStringView shortUrl = WithoutLastFragment(url);
  int n = 1;
  for (int i = 0; i < Count(); ++i) {
    const QStringView entryUrl = WithoutLastFragment(m_urls[i]);
    if (entryUrl == shortUrl) {
      m_urls[i] = entryUrl.toString();
      return;
    }
    if (m_titles[i] == title) m_titles[i] += QStringLiteral(" (1)");
    if (m_titles[i] == QStringLiteral("%1 (%2)").arg(title).arg(n)) ++n;
  }
  m_titles.push_back(n >= 2 ? QStringLiteral("%1 (%2)").arg(title).arg(n) : title);
  m_urls.push_back(url);
}

void CChoosePackageDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A dialog can be shown repeatedly; without this flag each show would append the rows again.
  if (m_filled) return;
  m_filled = true;
  for (int i = 0; i < Count(); ++i) {
    const int position = m_list->AddString(m_titles[i]);
    // The row may differ from i, so the index travels with the item for Select.
    m_list->item(position)->setData(Qt::UserRole, i);
  }
}

void CChoosePackageDlg::Select() {
  QListWidgetItem* selected = m_list->currentItem();
  if (!selected) {
    reject();
    return;
  }
  m_chosenUrl = m_urls[selected->data(Qt::UserRole).toInt()];
  accept();
}

} // namespace navcontrol
