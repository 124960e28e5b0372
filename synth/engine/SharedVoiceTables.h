#pragma once
// The voice table and wave data shared by every device in the process: loaded by the first
// device that initialises, counted, and freed when the last one goes. Loading checks the
// table against itself and the wave file and refuses a bad pair. The wave data is mapped
// from its file rather than read: it is most of the voice data, and read whole it made the
// first device's start wait for a private copy of it.
//
// Thread: any control thread; a lock guards the count and the blobs.

#include <cstdint>
#include <string>
#include <vector>

#include "synth/engine/MappedFile.h"
#include "synth/voicedata/VoiceTable.h"

namespace synth {

struct LoadedVoiceTables {
  std::vector<uint8_t> table;
  MappedFile waves;
  voicedata::VoiceTable view;
};

/// Loads (or reuses) the tables: `folder` is the library's folder, `voiceName` the table file
/// name relative to it. Answers the new use count, or 0 on failure (nothing kept, count
/// unchanged); `out` then points at the shared tables.
int LoadVoiceTables(const std::string& folder, const std::string& voiceName,
                    const LoadedVoiceTables*& out, std::string* error = nullptr);
/// Drops one use; the blobs are freed when the count reaches zero.
void ReleaseVoiceTables();
/// Reads a whole file; false for a missing, empty or unreadable file.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out);

}  // namespace synth
