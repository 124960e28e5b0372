#pragma once
// CDefFileDlg: the dialog in which the user chooses the default song file, the file every new
// song is loaded from. It opens at the current default file's folder and name, with the filter
// of its extension, and its OK button reads "Register".

#include <QFileDialog>

namespace app {

class CDefFileDlg final : public QFileDialog {
 public:
  /// At `path` (may be empty or name a file that is gone). The caller sets the title.
  explicit CDefFileDlg(const QString& path, QWidget* parent = nullptr);
};

} // namespace app
