#include "app/ui/files/CDefFileDlg.h"

#include "app/ui/files/SongFileFilters.h"

#include <QFileInfo>

namespace app {

CDefFileDlg::CDefFileDlg(const QString& path, QWidget* parent) : QFileDialog(parent) {
  setObjectName("CDefFileDlg");
  // Qt's own dialog: the label of its OK button can be set, and it runs offscreen.
  setOption(QFileDialog::DontUseNativeDialog);
  setOption(QFileDialog::HideNameFilterDetails);
  setAcceptMode(QFileDialog::AcceptOpen);
  setFileMode(QFileDialog::ExistingFile);
  setDefaultSuffix("cws");
  const QStringList filters = SongFileFilters();
  setNameFilters(filters);
  if (!path.isEmpty()) {
    const QFileInfo file(path);
    setDirectory(file.absolutePath());
    selectFile(file.fileName());
  }
  selectNameFilter(filters.value(FilterIndexForPath(path)));
  setLabelText(QFileDialog::Accept, "Register");
}

} // namespace app
