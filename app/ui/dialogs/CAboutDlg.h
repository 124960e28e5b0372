#pragma once
// CAboutDlg: the About dialog (100): the program's icon, its name and its version on two
// lines, and OK. [UI thread]

#include <QDialog>

namespace app {

class CAboutDlg final : public QDialog {
 public:
  /// `title` is the program's name, `version` its version text.
  CAboutDlg(const QString& title, const QString& version, QWidget* parent = nullptr);
};

} // namespace app
