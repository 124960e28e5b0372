#pragma once
// DocumentShell: what the song's save commands ask of the frame that shows it: the save
// dialog (through the song file dialogs in use), the question whether to save a modified song,
// the recent-file list, the frame's placement stored with a project, and the message for a
// default song file that cannot be opened.

#include "project/SaveCommands.h"

class QWidget;

namespace app {

class RecentFileList;

/// The message for a song file that could not be opened.
void ShowFailedToOpenDocument();

class DocumentShell final : public project::IDocumentShell, public project::IFramePlacement {
 public:
  /// For the songs `frame` shows; the frame must outlive the shell.
  explicit DocumentShell(QWidget& frame) : m_frame(frame) {}
  /// The list saved songs join (null: none); it must outlive the shell.
  void SetRecentFiles(RecentFileList* recent) { m_recent = recent; }

  bool ChooseSaveFile(song::CVelmoDoc& doc, std::wstring& path, std::int32_t& type) override;
  void AddToRecentFiles(const std::wstring& path) override;
  /// The File menu builds its recent-file entries each time it opens: nothing to do.
  void UpdateFileMenus() override {}
  void ShowOpenError(const std::wstring& path) override;
  /// "Save changes to %1?" (61699) with Yes, No and Cancel; %1 is the song's path, or
  /// "Untitled" for a song without a file.
  int AskToSave(song::CVelmoDoc& doc) override;

  bool GetFramePlacement(song::CVelmoDoc& doc, song::FramePlacementBytes& out) override;
  /// A hidden frame (the developer switch is off) takes only the geometry: it stays hidden.
  bool SetFramePlacement(song::CVelmoDoc& doc, const song::FramePlacementBytes& in) override;

 private:
  QWidget& m_frame;
  RecentFileList* m_recent = nullptr;
};

} // namespace app
