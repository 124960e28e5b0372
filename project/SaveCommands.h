#pragma once
// The document's save commands (File Save, Save As, song files and projects), the default
// song file every new document reads, the song a plug-in hands over in a stream, and the
// temporary files a saved project keeps.

#include "project/ProjectAudio.h"
#include "project/SongStorage.h"

#include "platform/com/Stream.h"

#include <cstdint>
#include <string>
#include <vector>

namespace songfiles {
struct MergeOptions;
}

namespace project {

/// The application around the commands: its dialogs, recent-file list and menus.
class IDocumentShell {
 public:
  virtual ~IDocumentShell() = default;
  /// The save dialog: true with the chosen path and the type of the chosen filter.
  virtual bool ChooseSaveFile(song::CVelmoDoc& doc, std::wstring& path, std::int32_t& type) = 0;
  /// The framework's path setting: `path` joins the recent-file list.
  virtual void AddToRecentFiles(const std::wstring& path) = 0;
  virtual void UpdateFileMenus() = 0;
  /// The standard prompt for a file that cannot be opened (warning icon).
  virtual void ShowOpenError(const std::wstring& path) = 0;
  /// The framework's question before a modified song closes, whether to save it first:
  /// sys::IDYES, sys::IDNO or sys::IDCANCEL.
  virtual int AskToSave(song::CVelmoDoc& doc) = 0;
};

struct CommandContext {
  SongStorageContext song;
  ProjectAudio* audio = nullptr;   ///< the application's project audio, or null
  IDocumentShell* shell = nullptr; ///< null: no dialog, recent files or menus
  /// The open songs in their order: a project saved again under its own path keeps the other
  /// songs of it that are open.
  std::vector<song::CVelmoDoc*> openSongs;
};

/// Types 1, 2, 3 and 6 as a song file, 7 and 8 as a project; false for any other type. A song
/// of a project saved again at the project's path is written with every open song of that
/// project, in their order; under any other path it becomes a project of its own. After a save,
/// for every song written: a type 7 project keeps the temporary files it refers to, the path
/// and type are the song's, the history and the changed flags are cleared. [UI thread]
bool SaveAs(song::CVelmoDoc& doc, const std::wstring& path, std::int32_t type,
            const CommandContext& ctx);

/// "&Save": SaveAs with the document's path and type when the type can be written again,
/// otherwise the save dialog.
bool OnFileSave(song::CVelmoDoc& doc, const CommandContext& ctx);

/// "Save &As...": the save dialog, then SaveAs. False on cancel.
bool ChooseSaveFile(song::CVelmoDoc& doc, const CommandContext& ctx);

/// Whether a song may close: at once when it is not modified; otherwise the shell asks whether
/// to save it first. "Yes" saves as File Save does (the save dialog for a song without a file)
/// and a save that fails or is cancelled keeps the song open and modified; "No" closes it
/// unsaved; "Cancel" keeps it. Without a shell nobody can be asked and the song may close.
/// [UI thread]
bool SaveModified(song::CVelmoDoc& doc, const CommandContext& ctx);

/// SaveModified for each of `songs` in order; false at the first that must stay open (the
/// songs after it are not asked). [UI thread]
bool SaveAllModified(const std::vector<song::CVelmoDoc*>& songs, const CommandContext& ctx);

/// A Standard MIDI File of type 1, 2, 3 or 6 with the document's SMPTE words.
bool SaveSongFile(song::CVelmoDoc& doc, const std::wstring& path, std::int32_t type);

/// Every wave file the song plays leaves the document's temporary-file map and the project
/// audio's maps, so closing the song or the application does not delete it.
void KeepReferencedTempFiles(song::CVelmoDoc& doc, ProjectAudio* audio);

/// Reads the default song file at `path` into a new document; a file that cannot be opened
/// shows the open error and gives false, a file that does not read gives false silently.
bool LoadDefaultFile(song::CVelmoDoc& doc, const std::wstring& path, const CommandContext& ctx);

/// Reads the song a plug-in hands over in `stream` (its bytes from the seek pointer to the end,
/// never more than the stream's size); with `merge` only Standard MIDI Files merge. The path
/// name becomes "NerbFile". [UI thread, under the song lock guard of the caller]
bool LoadHandedSong(song::CVelmoDoc& doc, IStream* stream, bool merge,
                    const songfiles::MergeOptions* options, const CommandContext& ctx);

} // namespace project
