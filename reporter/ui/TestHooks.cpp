#include "reporter/ui/TestHooks.h"

#include "reporter/courier/ReportEntry.h"

#include <QFileDialog>

#include <cstdlib>

namespace courier {

std::string TestPageScript() {
  const char* path = std::getenv("ZOLM_COURIER_TEST_SCRIPT");
  if (!path || !*path) return {};
  std::string text;
  ReadReportFile(path, text);
  return text;
}

filesui::BrowseCallback TestSaveFolderChooser() {
  const char* folder = std::getenv("ZOLM_COURIER_TEST_FOLDER");
  if (!folder || !*folder) return {};
  const QString chosen = QString::fromLocal8Bit(folder);
  return [chosen](QWidget* dialog) {
    auto* files = qobject_cast<QFileDialog*>(dialog);
    if (!files) return;
    files->setOption(QFileDialog::DontUseNativeDialog);
    files->setDirectory(chosen);
    QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
  };
}

} // namespace courier
