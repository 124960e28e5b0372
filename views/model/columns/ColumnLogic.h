#pragma once
// ColumnLogic: what one track column does with a track's info record, without any window. A
// column shows the info as text, offers a menu on a click (or toggles a switch), begins an
// in-place edit with a text and an optional spin range, reads the edited text back, and copies
// its value from one info to another. A column never writes the song: its host reads the info,
// hands it in, and writes it back with CVelmoDoc::SetTrackInfo when a call answers true.
// [UI thread]

#include "song/SongInfo.h"
#include "views/model/columns/ColumnMenu.h"

#include <cstdint>
#include <string>
#include <vector>

namespace song {
class CVelmoDoc;
}

namespace views {

class ColumnServices;

/// What the window a click happened in offers the column.
struct ColumnClick {
  /// The parameter view's next free folder number; 0 when the window is not in one.
  std::int32_t nextFreeFolder = 0;
};

/// How an in-place edit starts: its text and, for a spin, the range and position.
struct EditStart {
  std::string text;
  bool spin = false;
  std::int32_t spinMin = 0;
  std::int32_t spinMax = 0;
  std::int32_t spinPos = 0;
};

class ColumnLogic {
 public:
  /// A column titled `caption` (also the key of the grid's stored column order); `band`: a
  /// click may be spread over a band of rows; `folder`: the column reacts to folder rows.
  ColumnLogic(std::string caption, bool band, bool folder)
      : m_caption(std::move(caption)), m_band(band), m_folder(folder) {}
  virtual ~ColumnLogic() = default;
  ColumnLogic(const ColumnLogic&) = delete;
  ColumnLogic& operator=(const ColumnLogic&) = delete;

  const std::string& Caption() const { return m_caption; }
  bool BandFlag() const { return m_band; }
  bool FolderFlag() const { return m_folder; }

  /// The song the column reads port maps, audio setup and database from (null: none); set by
  /// the host after construction, not owned.
  void SetSong(song::CVelmoDoc* song) { m_song = song; }
  song::CVelmoDoc* Song() const { return m_song; }
  /// The application's settings the column reads and changes (null: the installed ones); not
  /// owned.
  void SetServices(ColumnServices* services) { m_services = services; }
  ColumnServices& Services() const;

  /// The cell text of `info`; empty by default.
  virtual std::string GetText(const song::SongTrackInfo& info) const;
  /// Fills the menu a click opens; false when the click opens none (then Click decides).
  virtual bool BuildMenu(const song::SongTrackInfo& info, ColumnMenu& menu);
  /// The user chose `id` of the menu BuildMenu made; true when `info` changed.
  virtual bool Choose(song::SongTrackInfo& info, std::uint32_t id, const ColumnClick& click);
  /// A click on a column without a menu; true when `info` changed. Nothing by default.
  virtual bool Click(song::SongTrackInfo& info);
  /// A click on a folder row holding `infos`; sets the value in `result` and answers true when
  /// the host is to copy it to every track of the folder. Nothing by default.
  virtual bool FolderClick(const std::vector<song::SongTrackInfo>& infos, song::SongTrackInfo& result);
  /// Whether a double click opens an in-place edit, and how it starts. None by default.
  virtual bool StartEdit(const song::SongTrackInfo& info, EditStart& start);
  /// The edit's text for spin value `value` (position plus delta).
  virtual std::string SpinText(std::int32_t value) const;
  /// The edit ended with `text` (not by Escape): stores it in `info`.
  virtual void CommitEdit(song::SongTrackInfo& info, const std::string& text) const;
  /// Copies the column's value from `from` into `to`. Nothing by default.
  virtual void CopyValue(const song::SongTrackInfo& from, song::SongTrackInfo& to) const;

 private:
  std::string m_caption;
  bool m_band;
  bool m_folder;
  song::CVelmoDoc* m_song = nullptr;
  ColumnServices* m_services = nullptr;
};

} // namespace views
