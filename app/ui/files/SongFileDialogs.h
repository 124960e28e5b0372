#pragma once
// SongFileDialogs: where the application's song file commands ask the user for a path. The
// program uses Qt's file dialogs; tests install their own answers.

#include <cstdint>
#include <string>

class QWidget;

namespace app {

class SongFileDialogs {
 public:
  virtual ~SongFileDialogs() = default;
  /// File Open: the song file to open, or "" when the user cancelled. [UI thread]
  virtual std::string ChooseSongToOpen(QWidget* owner) = 0;
  /// Save As: the target and the song file type of the chosen filter; false when cancelled.
  /// [UI thread]
  virtual bool ChooseSaveFile(QWidget* owner, std::string& path, std::int32_t& type) = 0;
  /// Register: the new default song file, starting at `current`; "" when cancelled. [UI thread]
  virtual std::string ChooseDefaultFile(QWidget* owner, const std::string& current) = 0;
};

/// The dialogs in use: Qt's unless a test installed others.
SongFileDialogs& CurrentSongFileDialogs();

/// Installs `dialogs` while it lives; the previous ones come back after.
class ScopedSongFileDialogs {
 public:
  explicit ScopedSongFileDialogs(SongFileDialogs& dialogs);
  ~ScopedSongFileDialogs();
  ScopedSongFileDialogs(const ScopedSongFileDialogs&) = delete;
  ScopedSongFileDialogs& operator=(const ScopedSongFileDialogs&) = delete;

 private:
  SongFileDialogs* m_previous;
};

} // namespace app
