#pragma once
// CDeleteUnusedAudioDlg: "Delete Unused Audio Files". Lists the audio files the program made,
// marks those that no open song uses, and on OK deletes the files left marked together with
// their ".awc" companions. The user changes a mark by clicking it.

#include <QDialog>

#include <map>
#include <string>
#include <vector>

class QTreeWidget;

namespace song {
class CVelmoDoc;
}

namespace app {

class CDeleteUnusedAudioDlg final : public QDialog {
 public:
  /// Over the open `songs` and the program's `knownFiles` (path -> nothing), which OK changes;
  /// both must outlive the dialog. [UI thread]
  CDeleteUnusedAudioDlg(const std::vector<song::CVelmoDoc*>& songs,
                        std::map<std::string, std::string>& knownFiles, QWidget* parent = nullptr);

  /// The list (control 1005): one item per known file, checked when marked.
  QTreeWidget* Files() const { return m_files; }

  /// Deletes every marked file and its companion, drops them from the known files, closes.
  void accept() override;

 private:
  std::map<std::string, std::string>& m_knownFiles;
  QTreeWidget* m_files;
};

/// The companion of an audio file: the same folder and name with the extension ".awc".
std::string CompanionPath(const std::string& audioPath);

} // namespace app
