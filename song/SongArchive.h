#pragma once
// Reading and writing the song's archive forms as whole byte streams: one event, block or track
// object, or the song's track list. Readers refuse truncated data, counts past the end, unknown
// classes and references with an error, and change nothing unless the whole read succeeded.

#include "platform/archive/ArchiveGuard.h"
#include "song/CBlock.h"
#include "song/CSongEvent.h"
#include "song/CTrack.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace song {

class CVelmoDoc;

/// The archive form of one object (class tag and fields). [UI thread, song lock shared]
archive::Result StoreObject(const CObject& object, std::vector<std::uint8_t>& out);

/// Reads one object of class T written by StoreObject; `out` is set only on success.
template <class T>
archive::Result LoadObject(std::span<const std::uint8_t> bytes, std::unique_ptr<T>& out);

/// The song's tracks as an object list. [UI thread, song lock shared]
archive::Result StoreTracks(CVelmoDoc& doc, std::vector<std::uint8_t>& out);

/// Replaces the song's tracks by an object list of tracks: binds them to the song, turns the
/// stored link indices into positions (a link whose target is missing becomes a normal
/// block), repairs the master track's initial tempo and meter, clears the history and the
/// selections and rebuilds the maps. On any error the song is left as it was.
/// Takes the lock exclusive. [UI thread]
archive::Result LoadTracks(CVelmoDoc& doc, std::span<const std::uint8_t> bytes);

/// Reads one track object and appends it to the song (no undo). Unchanged on error.
/// Takes the lock exclusive. [UI thread]
archive::Result AppendTrack(CVelmoDoc& doc, std::span<const std::uint8_t> bytes);

extern template archive::Result LoadObject<CSongEvent>(std::span<const std::uint8_t>,
                                                       std::unique_ptr<CSongEvent>&);
extern template archive::Result LoadObject<CBlock>(std::span<const std::uint8_t>,
                                                   std::unique_ptr<CBlock>&);
extern template archive::Result LoadObject<CTrack>(std::span<const std::uint8_t>,
                                                   std::unique_ptr<CTrack>&);

} // namespace song
