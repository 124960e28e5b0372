#pragma once
// CTrackNamer: names a freshly imported track from the master track's instrument names (a
// channel prefix followed by an instrument name, for the first 16 tracks), else from the voice
// database's name of the track's patch, else from the General MIDI name of its first block's
// program change. Made for one installation.

#include "devicedb/DeviceDatabase.h"
#include "song/CTrack.h"

namespace songfiles {

class CTrackNamer {
 public:
  /// A namer that asks `database` (the document's database manager; may be null) for voice
  /// names. The database is not owned.
  explicit CTrackNamer(IDeviceDatabase* database = nullptr) : m_database(database) {}

  /// Sets `track`'s name when one is found; `master` may be null. `index` is the track's
  /// place in the song. [UI thread, song lock exclusive]
  void NameTrack(song::CTrack& track, const song::CTrack* master, std::int32_t index);

 private:
  IDeviceDatabase* m_database;
};

} // namespace songfiles
