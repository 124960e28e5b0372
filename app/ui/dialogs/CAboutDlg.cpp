/*
 * Builds the whole dialog in its constructor, as a three-column grid of icon, text lines and OK
 * button, and leaves the closing to QDialog.
 */
#include "app/ui/dialogs/CAboutDlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace app {

namespace {

constexpr int kIconSize = 32;

} // namespace

CAboutDlg::CAboutDlg(const QString& title, const QString& version, QWidget* parent) : QDialog(parent) {
  setObjectName("100");
  setWindowTitle(tr("About"));
  auto* icon = new QLabel(this);
  // Without an application window icon the pixmap is null and the label stays blank.
  icon->setPixmap(QApplication::windowIcon().pixmap(kIconSize, kIconSize));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("1");
  auto* layout = new QGridLayout(this);
  // The icon and the buttons span both text rows.
  layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
  layout->addWidget(new QLabel(title, this), 0, 1);
  layout->addWidget(new QLabel(version, this), 1, 1);
  layout->addWidget(buttons, 0, 2, 2, 1, Qt::AlignTop);
  connect(buttons, &QDialogButtonBox::accepted, this, &CAboutDlg::accept);
}

} // namespace app
