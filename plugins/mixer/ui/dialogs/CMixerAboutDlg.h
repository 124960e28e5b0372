#pragma once
// CMixerAboutDlg: the mixer's About box, the module's name over an OK button. [UI thread]

#include <QDialog>

namespace mixerui {

class CMixerAboutDlg final : public QDialog {
 public:
  explicit CMixerAboutDlg(QWidget* parent);
};

} // namespace mixerui
