/*
 * Compares the program's known audio files with those the open songs use, shows them with a check
 * box as the mark, and deletes the checked ones on OK. The used files are gathered once, in the
 * constructor. From then on accept() goes by the check boxes alone and does not ask the songs
 * again.
 */
#include "app/ui/files/CDeleteUnusedAudioDlg.h"

#include "app/CSongLockGuard.h"
#include "platform/com/WideText.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <filesystem>
#include <set>

namespace app {

namespace {

/// Every audio file the open songs use.
std::set<std::string> UsedFiles(const std::vector<song::CVelmoDoc*>& songs) {
  std::set<std::string> used;
  for (song::CVelmoDoc* doc : songs) {
    std::map<std::wstring, std::wstring> paths;
    {
      // The inner block ends the guard as soon as the paths are collected, before they are
      // converted to UTF-8.
      CSongLockGuard guard(doc, 0);
      doc->CollectWaveFilePaths(paths, false);
    }
    for (const auto& [path, unused] : paths) used.insert(com::ToUtf8(path));
  }
  return used;
}

} // namespace

std::string CompanionPath(const std::string& audioPath) {
  // Only the last extension is replaced: "take.1.wav" gives "take.1.awc", and a name without an
  // extension gets one.
  return std::filesystem::path(audioPath).replace_extension(".awc").string();
}

CDeleteUnusedAudioDlg::CDeleteUnusedAudioDlg(const std::vector<song::CVelmoDoc*>& songs,
                                             std::map<std::string, std::string>& knownFiles,
                                             QWidget* parent)
    : QDialog(parent), m_knownFiles(knownFiles), m_files(new QTreeWidget(this)) {
  setObjectName("13013");
  setWindowTitle("Delete Unused Audio Files");
  m_files->setObjectName("1005");
  m_files->setHeaderHidden(true);
  m_files->setRootIsDecorated(false);
  const std::set<std::string> used = UsedFiles(songs);
  for (const auto& [path, unused] : m_knownFiles) {
    auto* item = new QTreeWidgetItem(m_files, {QString::fromStdString(path)});
    // The check box is the mark: only a click on it changes it.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    // Paths are compared as exact strings, so a song must spell a path as the map does for its
    // file to start unmarked.
    item->setCheckState(0, used.count(path) ? Qt::Unchecked : Qt::Checked);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("1");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("2");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_files);
  layout->addWidget(buttons);
}

void CDeleteUnusedAudioDlg::accept() {
  for (int i = 0; i < m_files->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = m_files->topLevelItem(i);
    if (item->checkState(0) != Qt::Checked) continue;
    const std::string path = item->text(0).toStdString();
    // The item's text is the map key itself, so it serves both to drop the entry and to find the
    // file.
    m_knownFiles.erase(path);
    // A file that cannot be deleted is left; it is no longer listed as the program's.
    std::error_code error;
    // With an error_code argument remove() reports a failure instead of throwing, so one file that
    // stays does not stop the loop. A missing companion is no error.
    std::filesystem::remove(path, error);
    std::filesystem::remove(CompanionPath(path), error);
  }
  QDialog::accept();
}

} // namespace app
