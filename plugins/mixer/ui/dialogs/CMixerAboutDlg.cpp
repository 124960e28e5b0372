/*
 * Builds a small dialog with the module's name in its title and text; OK ends it through accept.
 */
#include "plugins/mixer/ui/dialogs/CMixerAboutDlg.h"

#include "plugins/mixer/ui/MixerResources.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace mixerui {

CMixerAboutDlg::CMixerAboutDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("About %1").arg(kMixerModule));
  auto* text = new QLabel(tr("%1 mixer").arg(kMixerModule), this);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  // A fixed object name lets findChild reach the button whatever its caption or translation.
  buttons->button(QDialogButtonBox::Ok)->setObjectName("1");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  layout->addWidget(buttons);
}

} // namespace mixerui
