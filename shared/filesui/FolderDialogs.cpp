/*
 * Wraps Qt's folder and progress dialogs behind std::string and the copy-progress interface. A
 * progress run goes Start, Advance, Finish: the dialog exists only between Start and Finish, and a
 * false from Advance tells the caller that the user cancelled.
 */
#include "shared/filesui/FolderDialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>

namespace filesui {

std::string BrowseForFolder(QWidget* owner, const std::string& title, const BrowseCallback& callback) {
  QFileDialog dialog(owner, QString::fromStdString(title));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  // The callback has to run before exec, which blocks until the dialog is closed.
  if (callback) callback(&dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front().toStdString();
}

CopyProgressDialog::CopyProgressDialog(QWidget* owner) : m_owner(owner) {}

CopyProgressDialog::~CopyProgressDialog() = default;

void CopyProgressDialog::Start(const std::string& title, std::size_t fileCount) {
  m_dialog = std::make_unique<QProgressDialog>(QString(), QObject::tr("Cancel"), 0,
                                               static_cast<int>(fileCount), m_owner);
  m_dialog->setWindowTitle(QString::fromStdString(title));
  m_dialog->setWindowModality(Qt::WindowModal);
  m_dialog->setMinimumDuration(500);
  m_dialog->setValue(0);
}

bool CopyProgressDialog::Advance(std::size_t filesDone, const std::string& currentFile) {
  // With no dialog there is nothing to cancel, so the answer is to go on.
  if (!m_dialog) return true;
  m_dialog->setLabelText(QFileInfo(QString::fromStdString(currentFile)).fileName());
  m_dialog->setValue(static_cast<int>(filesDone));
  // Delivers waiting clicks before the flag is read, so a Cancel pressed during the last file
  // counts now.
  QCoreApplication::processEvents();
  return !m_dialog->wasCanceled();
}

void CopyProgressDialog::Finish() {
  m_dialog.reset();
}

} // namespace filesui
