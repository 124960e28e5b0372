#include "content/pages/saved/SavedFileDialog.h"

#include <QFileDialog>

namespace pages {

std::optional<std::string> ChooseSavedFile(QWidget* owner, SavedFileDialog purpose) {
  QFileDialog dialog(owner);
  dialog.setNameFilter(QStringLiteral("Zolm Save Files (*.zolm)"));
  dialog.setDefaultSuffix(QStringLiteral("zolm"));
  if (purpose == SavedFileDialog::Save) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

} // namespace pages
