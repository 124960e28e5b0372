#pragma once
// The user's own recordings in the song: the recording MIDI set (tracks numbered 49 to 64) and
// the recording audio set (65 to 80) that the user plays and sings into along a package's
// song. The content window's clean-up commands delete them. [UI thread]

#include "player/PlayerInterfaces.h"

namespace outside {

enum class UserRecordings {
  Midi,   ///< the MIDI tracks numbered 49 to 64
  Audio,  ///< the audio tracks numbered 65 to 80
};

/// Deletes every block of the song's tracks of `which`, in one undo step ("Delete User MIDI",
/// "Delete User Audio"); the other tracks stay as they are. S_OK, also when there was nothing
/// to delete; E_FAIL when the song cannot be held exclusively; else the first failing
/// deletion's result (the blocks deleted before it stay deleted, in the step).
HRESULT DeleteUserRecordings(IMPSongData& song, UserRecordings which);

} // namespace outside
