/*
 * Binds the application's menu commands to handlers that work through the functions and pointers
 * of one context. The current song is asked for anew at each run or update, so a handler follows
 * whichever song is current and has to cope with none. File Open and the recent files share one
 * opening path, whose result decides whether a recent entry stays. Update handlers only set a
 * command's enabled state or text; the run handlers for saving and recent files repeat the check
 * themselves.
 */
#include "app/ui/AppCommands.h"

#include "app/CSongLockGuard.h"
#include "app/RecentFileList.h"
#include "app/settings/AppSettings.h"
#include "app/ui/CommandDispatcher.h"
#include "app/ui/CommandText.h"
#include "app/ui/files/CDeleteUnusedAudioDlg.h"
#include "app/ui/files/DocumentShell.h"
#include "app/ui/files/RecentFileMenu.h"
#include "app/ui/files/SongFileDialogs.h"
#include "platform/com/WideText.h"
#include "song/CBlock.h"
#include "song/CTrack.h"

#include <QDesktopServices>
#include <QProcess>
#include <QWidget>

namespace app {

namespace {

/// The first audio event's file among the selected blocks, in song order; "" without one.
std::wstring FirstSelectedAudioPath(song::CVelmoDoc& doc) {
  // Held for the whole walk; the path found is copied into the returned string before the guard is
  // destroyed.
  CSongLockGuard guard(&doc, 0);
  for (song::Position t = doc.Tracks().GetHeadPosition(); t; t = t->next) {
    const song::CTrack* track = doc.Tracks().GetAt(t);
    for (song::Position b = track->Blocks().GetHeadPosition(); b; b = b->next) {
      if (!doc.IsBlockSelected(b)) continue;
      const song::CBlock* block = track->Blocks().GetAt(b);
      for (song::Position e = block->Events().GetHeadPosition(); e; e = e->next)
        if (const song::SongWaveRecord* wave = block->Events().GetAt(e)->Wave(); wave && wave->path)
          return wave->path;
    }
  }
  return {};
}

/// The opening road with the message for a song that failed to load (an unknown file type
/// has shown its own, or none); true when the road ended well.
bool OpenFileByPath(const AppCommandContext& context, const std::string& path) {
  // Three outcomes: 0 is true, a negative result shows the message and is false, and 1 (unknown
  // type) is false without a message here. A recent entry is therefore dropped for 1 as well.
  const HRESULT result = context.openSongFile(path);
  if (result < 0) ShowFailedToOpenDocument();
  return result == 0;
}

/// Opens the help page at its part `part` ("contents" or "index").
void OpenHelp(const AppCommandContext& context, const QString& part) {
  // The part is set as a fragment after the conversion, since a "#" inside a local file path would
  // be encoded as part of the file name.
  QUrl url = QUrl::fromLocalFile(context.helpFile);
  url.setFragment(part);
  if (context.openUrl) context.openUrl(url);
  else QDesktopServices::openUrl(url);
}

} // namespace

QStringList WaveEditorArguments(song::CVelmoDoc* doc) {
  const std::wstring path = doc ? FirstSelectedAudioPath(*doc) : std::wstring();
  // Without a song or a selected audio event the list is empty, and the editor still starts, just
  // with no file.
  if (path.empty()) return {};
  return {"/o", QString::fromStdString(com::ToUtf8(path))};
}

// Each handler keeps its own copy of `context`, so what its pointers refer to must outlive the
// handlers. `settings` and `audioFiles` must be set before their commands run; `recentFiles` and
// `owner` may be null.
void InstallAppCommands(CommandDispatcher& dispatcher, AppCommandContext context) {
  dispatcher.On(kFileOpenCommand, [context](std::uint16_t) {
    const std::string path = CurrentSongFileDialogs().ChooseSongToOpen(context.owner);
    if (path.empty()) return;
    // Paints at once, before the opening below occupies the UI thread; a queued update would have
    // to wait for it.
    if (context.owner) context.owner->repaint();
    OpenFileByPath(context, path);
  });
  // A recent file that no longer opens leaves the list.
  dispatcher.On(kRecentFileFirst, kRecentFileLast, [context](std::uint16_t command) {
    RecentFileList* recent = context.recentFiles;
    // The first command of the range is entry 0, the fourth is entry 3. The range may be longer
    // than the list, hence the size check.
    const std::size_t index = command - kRecentFileFirst;
    if (!recent || index >= recent->Entries().size()) return;
    // A copy: opening puts the file first in the list, which moves the entries.
    const std::string path = recent->Entries()[index];
    if (!OpenFileByPath(context, path)) recent->Remove(index);
  });
  dispatcher.OnUpdate(kRecentFileFirst, kRecentFileLast, [context](std::uint16_t command, CommandState& state) {
    state.enabled = context.recentFiles && std::size_t(command - kRecentFileFirst) < context.recentFiles->Entries().size();
  });
  // 57603 and 57604 are adjacent, so the range covers just Save and Save As, and the handler tells
  // them apart by number.
  dispatcher.On(kFileSaveCommand, kFileSaveAsCommand, [context](std::uint16_t command) {
    song::CVelmoDoc* doc = context.song();
    if (!doc) return;
    const project::CommandContext save = context.saveContext();
    if (command == kFileSaveCommand) project::OnFileSave(*doc, save);
    else project::ChooseSaveFile(*doc, save);
  });
  dispatcher.OnUpdate(kFileSaveCommand, kFileSaveAsCommand, [context](std::uint16_t, CommandState& state) {
    state.enabled = context.song() != nullptr;
  });
  dispatcher.On(kRegisterDefaultFileCommand, [context](std::uint16_t) {
    const std::string path =
        CurrentSongFileDialogs().ChooseDefaultFile(context.owner, context.settings->defaultFile);
    // An empty choice keeps the present default; removing it is left to the Clear command.
    if (!path.empty()) context.settings->defaultFile = path;
  });
  dispatcher.On(kClearDefaultFileCommand,
                [context](std::uint16_t) { context.settings->defaultFile.clear(); });
  // Rebuilt from the loaded text at each update, so a default registered or cleared in between
  // shows the next time.
  dispatcher.OnUpdate(kClearDefaultFileCommand, [context](std::uint16_t command, CommandState& state) {
    state.text = ClearCommandText(LoadTooltipText(command), context.settings->defaultFile);
  });
  dispatcher.On(kDeleteUnusedAudioCommand, [context](std::uint16_t) {
    // Gets every open song, not just the current one, because a file unused in one may be used in
    // another.
    CDeleteUnusedAudioDlg dialog(context.songs(), *context.audioFiles, context.owner);
    dialog.exec();
  });
  dispatcher.OnUpdate(kDeleteUnusedAudioCommand, [context](std::uint16_t, CommandState& state) {
    state.enabled = !context.audioFiles->empty();
  });
  dispatcher.On(kWaveEditorCommand, [context](std::uint16_t) {
    const AppSettings& settings = *context.settings;
    // With two editors, a selected index of 2 or more does nothing; this also covers an empty
    // list.
    if (settings.selectedWaveEditor >= settings.waveEditors.size()) return;
    // The path is one argument of its own: no shell and no command line to split.
    const QString editor = QString::fromStdString(settings.waveEditors[settings.selectedWaveEditor]);
    const QStringList arguments = WaveEditorArguments(context.song());
    if (context.startProcess) context.startProcess(editor, arguments);
    else QProcess::startDetached(editor, arguments);
  });
  dispatcher.On(kHelpContentsCommand, [context](std::uint16_t) { OpenHelp(context, "contents"); });
  dispatcher.On(kHelpIndexCommand, [context](std::uint16_t) { OpenHelp(context, "index"); });
}

} // namespace app
