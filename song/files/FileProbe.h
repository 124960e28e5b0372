#pragma once
// The probes that learn a song file's type and chunk layout. The chunk probes work on the
// file's bytes and never read past their end; a probe that does not match answers false and
// shows nothing, and only DetectFileType shows the unexpected-format message when neither
// chunk probe matched.

#include "song/files/ByteCodec.h"
#include "song/files/SongFileInfo.h"

#include <filesystem>
#include <vector>

namespace songfiles {

/// The zws probe: "S4WH", the announced "S4WB" and "S4WT" chunks in order, then the optional
/// "S4ST"/"S4SB" run and the "SCRS", "SCRA", "SCRD" and "S4WV" chunks. False when the chunk
/// order does not hold; `info` is zeroed first. [any thread]
bool ReadZwsInfo(Bytes file, SongFileInfo& info);

/// The Standard MIDI File probe: "MThd" at one of the first 1024 offsets (format 0 with one
/// track or format 1 with at least one), the announced "MTrk" chunks searched byte by byte,
/// then the Kv chunks. A division of 0 and a time-code division with a frame rate other than
/// 24, 25, 29 (drop frame) or 30 are refused. `info` is zeroed first. [any thread]
bool ReadSmfInfo(Bytes file, SongFileInfo& info);

/// The ticks per quarter note of a header division word: the word itself, or for a time-code
/// division (bit 15 set) frames per second times ticks per frame (29.97 counted as 30).
/// 0 for a division that cannot be used.
std::int32_t DecodeDivision(std::uint16_t division);

/// The tempo (microseconds per quarter) under which DecodeDivision's ticks of a time-code
/// division fall at their times: 1,000,000 (a "quarter" is the second of
/// fps × ticks-per-frame ticks), 1,001,001 for 29.97 frames per second (30 counted); 0 for a
/// division in ticks per quarter.
std::uint32_t TimeCodeTempo(std::uint16_t division);

/// The zws probe, then the Standard MIDI File probe; when neither matches, the
/// unexpected-format message and false. [UI thread]
bool DetectFileType(Bytes file, SongFileInfo& info);

/// The project probe: a compound file with a "Root" stream of at least 12 bytes sets type 7
/// and the three words (little-endian, as the stream holds them). False otherwise, showing
/// nothing. [UI thread]
bool ReadStorageInfo(const std::filesystem::path& path, SongFileInfo& info);

/// The whole probe sequence for a file on disk: the project probe, then reading the file
/// (a failure shows the file-error message naming the path) and DetectFileType. [UI thread]
bool GetFileInfo(const std::filesystem::path& path, SongFileInfo& info);

/// Reads a whole file; on failure shows the file-error message naming the path and answers
/// false. [UI thread]
bool ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes);

} // namespace songfiles
