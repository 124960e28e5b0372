/*
 * Shows a modal sheet with a single page and returns once it is closed. The sheet is a local
 * object, and the widgets made with new end up under it in Qt's parent chain, so they are deleted
 * when the function returns.
 */
#include "controls/tempo/PacedialProperties.h"

#include "controls/tempo/PacedialIds.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tempo {

void ShowPacedialProperties(QWidget* owner) {
  QDialog sheet(owner);
  sheet.setObjectName(kPacedialPropertiesName);
  sheet.setWindowTitle(QStringLiteral("%1 Properties").arg(QString::fromLatin1(PacedialString(1))));
  auto* pages = new QTabWidget(&sheet);
  // The page starts without a parent; addTab hands it to the tab widget.
  auto* page = new QWidget;
  auto* pageLayout = new QVBoxLayout(page);
  pageLayout->addWidget(new QLabel(QStringLiteral("This control has no properties to set."), page));
  pageLayout->addStretch();
  pages->addTab(page, QString::fromLatin1(PacedialString(2)));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, &sheet);
  // Nothing on the page can change, so there is never anything to apply.
  buttons->button(QDialogButtonBox::Apply)->setEnabled(false);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &sheet, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &sheet, &QDialog::reject);
  auto* layout = new QVBoxLayout(&sheet);
  layout->addWidget(pages);
  layout->addWidget(buttons);
  // The result is ignored because OK and Cancel both leave everything unchanged.
  sheet.exec();
}

} // namespace tempo
