#pragma once
// A song kept in a storage ("0" of a project file): "Port", "Song", "Seq", "MasterPlugin" and
// "FilterPlugin-t" with their state streams. Writers stop at the first failure; readers build
// the song first and replace the document's only when the whole track list was read.

#include "project/StatusProgress.h"
#include "project/WavePathMap.h"

#include "platform/com/Storage.h"
#include "song/DocumentFileState.h"

namespace song {
class CMidiPortMap;
class CVelmoDoc;
} // namespace song

namespace project {

/// Where the frame that shows a song keeps its placement (the application's main frame).
class IFramePlacement {
 public:
  virtual ~IFramePlacement() = default;
  /// The 44-byte placement of the frame showing `doc`; false when there is none.
  virtual bool GetFramePlacement(song::CVelmoDoc& doc, song::FramePlacementBytes& out) = 0;
  virtual bool SetFramePlacement(song::CVelmoDoc& doc, const song::FramePlacementBytes& in) = 0;
};

/// What a song storage's load and save need from the application.
struct SongStorageContext {
  const song::CMidiPortMap* appOutputPorts = nullptr;  ///< merged into a loaded port map
  WavePathMap* audioMap = nullptr;     ///< the last loaded project's map, or null
  IFramePlacement* frame = nullptr;    ///< null: saves fail (no frame shows the song)
  IStatusProgress* progress = nullptr; ///< shows the copies of wave data a save makes
};

/// Port map, track list, sequence header and plug-in states into `storage`. [UI thread]
HRESULT SaveSongStorage(song::CVelmoDoc& doc, IStorage* storage, const SongStorageContext& ctx);

/// Reads them back in that order; stops at a failing "Port" or "Song" (a bad "Song" leaves the
/// default song), ignores a failing "Seq", and answers the plug-in walk's result. [UI thread]
HRESULT LoadSongStorage(song::CVelmoDoc& doc, IStorage* storage, const SongStorageContext& ctx);

HRESULT SavePorts(song::CVelmoDoc& doc, IStorage* storage);
HRESULT LoadPorts(song::CVelmoDoc& doc, IStorage* storage, const SongStorageContext& ctx);
HRESULT SaveSong(song::CVelmoDoc& doc, IStorage* storage, const SongStorageContext& ctx);
HRESULT LoadSong(song::CVelmoDoc& doc, IStorage* storage, const SongStorageContext& ctx);
HRESULT SaveSequenceHeader(song::CVelmoDoc& doc, IStorage* storage);
HRESULT LoadSequenceHeader(song::CVelmoDoc& doc, IStorage* storage);
HRESULT SavePluginStates(song::CVelmoDoc& doc, IStorage* storage);
HRESULT LoadPluginStates(song::CVelmoDoc& doc, IStorage* storage);

/// Points wave events named in `audioMap` at their copies (the map then leads from copy to
/// recorded path) and drops an empty first block at 0..0 that a block at 0 follows.
void FixUpLoadedTracks(song::CVelmoDoc& doc, WavePathMap* audioMap);

/// Applies the stored frame placement and reopens the plug-in windows of the song.
HRESULT RestoreSongWindow(song::CVelmoDoc& doc, IFramePlacement* frame);

} // namespace project
