#pragma once
// The user-interface half of the shared file functions: choosing a folder and showing the
// progress of a copy, on Qt widgets.

#include "shared/files/FilePaths.h"

#include <functional>
#include <memory>
#include <string>

class QProgressDialog;
class QWidget;

namespace filesui {

/// Called once the folder browser is shown, with the dialog, so that the caller can preselect
/// a folder (QFileDialog::setDirectory) or adjust it.
using BrowseCallback = std::function<void(QWidget* dialog)>;

/// Lets the user choose a folder (a dialog of `owner` titled `title`). The chosen folder, empty
/// when cancelled. [UI thread]
std::string BrowseForFolder(QWidget* owner, const std::string& title,
                            const BrowseCallback& callback = {});

/// A modal progress dialog with a Cancel button for CopyFilesToFolder. [UI thread]
class CopyProgressDialog final : public files::CopyProgress {
 public:
  explicit CopyProgressDialog(QWidget* owner);
  ~CopyProgressDialog() override;

  void Start(const std::string& title, std::size_t fileCount) override;
  bool Advance(std::size_t filesDone, const std::string& currentFile) override;
  void Finish() override;

  /// The dialog while a copy runs, else null (for tests).
  QProgressDialog* Dialog() const { return m_dialog.get(); }

 private:
  QWidget* m_owner;
  std::unique_ptr<QProgressDialog> m_dialog;
};

} // namespace filesui
