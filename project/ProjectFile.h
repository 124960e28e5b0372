#pragma once
// Project files ("cws"): "Root", one "Wave-n" storage per audio file the song plays (type 8)
// and the song storages "0", "1", ..., one per song. A save builds the new file beside the old
// one and renames it over only when it is complete, so a failed save leaves the old project
// byte for byte.

#include "project/ProjectAudio.h"
#include "project/SongStorage.h"

#include <functional>
#include <span>
#include <string>

namespace project {

inline constexpr std::int32_t kProjectType = 7;          ///< without wave
inline constexpr std::int32_t kProjectWithWaveType = 8;  ///< with a copy of every audio file
inline constexpr std::uint32_t kFailedToWriteFile = 4013;

/// Writes `songs` (at least one) in their order as the song storages "0" .. "N-1" of a project
/// of `type` (7 or 8) at `path`; type 8 copies every audio file any of them plays once. On
/// failure shows 4013 through the first song's services and answers false; the file at `path`
/// is then unchanged. [UI thread]
bool SaveProject(std::span<song::CVelmoDoc* const> songs, const std::wstring& path, std::int32_t type,
                 const SongStorageContext& ctx);

/// Writes `songs` (at least one) as a project of `type` into the open `root`: its audio, the
/// song storages "0" .. "N-1" and "Root"; the caller commits. [UI thread]
HRESULT WriteProjectStorage(std::span<song::CVelmoDoc* const> songs, IStorage* root, std::int32_t type,
                            const SongStorageContext& ctx);

/// The tracks of the project's song "0" in `root` in place of `doc`'s (every track of it goes,
/// the master track among them, with its history); the document's ports, plug-ins and settings
/// stay. The song is as it was when the storage does not read. [UI thread]
HRESULT ReplaceSongFromProject(song::CVelmoDoc& doc, IStorage* root, const SongStorageContext& ctx);

/// A project of the one song.
bool SaveProject(song::CVelmoDoc& doc, const std::wstring& path, std::int32_t type,
                 const SongStorageContext& ctx);

/// The opening road of a project: its audio into `audio`, then the song storage "0" into `doc`
/// with the new map; the document's file type becomes 8 when the project declared audio, else 7.
/// [UI thread]
HRESULT LoadProjectFile(song::CVelmoDoc& doc, const std::wstring& path, ProjectAudio& audio,
                        SongStorageContext ctx);

/// The same road over an open root storage (the path name is left alone).
HRESULT LoadProjectStorage(song::CVelmoDoc& doc, IStorage* root, ProjectAudio& audio,
                           SongStorageContext ctx);

/// The opening road of a project with every song it holds: its audio once into `audio`, then
/// each song storage "0" up to the count "Root" declares into the document `newSong` makes for
/// it. Each song gets the project's path and type 8 when the project declared audio, else 7.
/// E_FAIL when the file does not open, declares no song, or a song does not load (a missing
/// storage among them); the documents made until then are the caller's to drop. [UI thread]
HRESULT LoadProjectSongs(const std::wstring& path, ProjectAudio& audio, SongStorageContext ctx,
                         const std::function<song::CVelmoDoc&()>& newSong);

} // namespace project
