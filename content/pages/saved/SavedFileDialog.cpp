#include "content/pages/saved/SavedFileDialog.h"

#include "platform/com/WideText.h"
#include "shared/settings/Settings.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace pages {

namespace {

/// Where the folder of the last saved file chosen is kept for the next dialog.
constexpr wchar_t kSavedFilesSection[] = L"Saved Files";
constexpr wchar_t kLastFolderValue[] = L"Folder";

} // namespace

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
  // The dialog starts where the user last saved or opened one, not in the working folder.
  const QString last = QString::fromStdString(settings::ReadSettingText(kSavedFilesSection, kLastFolderValue, ""));
  if (!last.isEmpty() && QDir(last).exists()) dialog.setDirectory(last);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const QString chosen = dialog.selectedFiles().front();
  settings::WriteSetting(kSavedFilesSection, kLastFolderValue,
                         com::FromUtf8(QFileInfo(chosen).absolutePath().toStdString()).c_str());
  return chosen.toStdString();
}

} // namespace pages
