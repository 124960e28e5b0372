#pragma once
// DocumentShell: what the song's save commands ask of the frame that shows it: the save
// dialog (through the song file dialogs in use), the frame's placement stored with a project,
// and the message for a default song file that cannot be opened.

#include "song/project/SaveCommands.h"

class QWidget;

namespace app {

/// The message for a song file that could not be opened.
void ShowFailedToOpenDocument();

class DocumentShell final : public project::IDocumentShell, public project::IFramePlacement {
 public:
  /// For the songs `frame` shows; the frame must outlive the shell.
  explicit DocumentShell(QWidget& frame) : m_frame(frame) {}

  bool ChooseSaveFile(song::CVelmoDoc& doc, std::wstring& path, std::int32_t& type) override;
  /// The program keeps no recent-file list and its file menu has no song entries: nothing.
  void AddToRecentFiles(const std::wstring&) override {}
  void UpdateFileMenus() override {}
  void ShowOpenError(const std::wstring& path) override;

  bool GetFramePlacement(song::CVelmoDoc& doc, song::FramePlacementBytes& out) override;
  /// A hidden frame (the developer switch is off) takes only the geometry: it stays hidden.
  bool SetFramePlacement(song::CVelmoDoc& doc, const song::FramePlacementBytes& in) override;

 private:
  QWidget& m_frame;
};

} // namespace app
