#pragma once
// The commands the application answers rather than one song's frame: File Open, Save and
// Save As, the recent files, the default song file (Register and Clear), Delete Unused Audio Files, the external wave editor and the
// help file. They reach the program through a context of functions, so tests run them on their
// own songs and record what would be started.

#include "platform/com/HResult.h"
#include "project/SaveCommands.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QWidget;

namespace song {
class CVelmoDoc;
}

namespace app {

struct AppSettings;
class CommandDispatcher;
class RecentFileList;

inline constexpr std::uint16_t kFileOpenCommand = 57601;
inline constexpr std::uint16_t kFileSaveCommand = 57603;
inline constexpr std::uint16_t kFileSaveAsCommand = 57604;
inline constexpr std::uint16_t kRegisterDefaultFileCommand = 33119;
inline constexpr std::uint16_t kClearDefaultFileCommand = 33328;
inline constexpr std::uint16_t kDeleteUnusedAudioCommand = 32776;
inline constexpr std::uint16_t kWaveEditorCommand = 33110;
inline constexpr std::uint16_t kHelpContentsCommand = 57666;
inline constexpr std::uint16_t kHelpIndexCommand = 57667;

/// What the application commands need of the program.
struct AppCommandContext {
  /// The current song (null: none) and every open song.
  std::function<song::CVelmoDoc*()> song;
  std::function<std::vector<song::CVelmoDoc*>()> songs;
  /// The opening road (CVelmoApp::OpenSongFile): 0 done, 1 unknown type, E_FAIL failed.
  std::function<HRESULT(const std::string& path)> openSongFile;
  /// What the song's save commands need (the save dialog, the frame's placement, the ports).
  std::function<project::CommandContext()> saveContext;
  AppSettings* settings = nullptr;
  /// The recent-file list File's numbered entries open (null: no entries work).
  RecentFileList* recentFiles = nullptr;
  /// The audio files the program made (path -> nothing).
  std::map<std::string, std::string>* audioFiles = nullptr;
  /// The window that owns the dialogs.
  QWidget* owner = nullptr;
  /// The sequencer's help page (help/Tarn.html in the program's folder); Contents opens it at
  /// its contents, Index at its index.
  QString helpFile;
  /// Starts a program with its arguments, each one whole; QProcess::startDetached when empty.
  std::function<bool(const QString& program, const QStringList& arguments)> startProcess;
  /// Opens a document in the desktop's viewer; QDesktopServices::openUrl when empty.
  std::function<bool(const QUrl& url)> openUrl;
};

/// The arguments the wave editor starts with: "/o" and the path of the first audio event of a
/// selected block of `doc` (tracks and blocks in song order), or none. [UI thread]
QStringList WaveEditorArguments(song::CVelmoDoc* doc);

/// Registers the commands and their update handlers on `dispatcher`.
void InstallAppCommands(CommandDispatcher& dispatcher, AppCommandContext context);

} // namespace app
