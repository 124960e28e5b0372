#pragma once
// What the Record/Playback Settings dialog edits, of the application's settings and of the
// song's, and how its values become the song's record settings: the folder loses its trailing separators (an empty one becomes the recordings
// folder under the user's Zolm folder, since the program's own folder is read-only), the lead-in
// switch becomes bit 2 of the lead-in options, and the punch points stay ordered. [UI thread]

#include "song/PlayerSettings.h"

#include <cstdint>
#include <string>

namespace views {

/// Bit of the lead-in options: the song plays during the lead-in.
inline constexpr std::uint32_t kPlayDuringLeadIn = 4;
inline constexpr std::uint32_t kMaxLeadInMeasures = 12;

/// The application's record and playback settings (kept in its profile), which the dialog
/// shows at opening and changes after OK.
struct RecordPlaySettings {
  std::uint32_t mode = 0;  ///< 0 realtime, 1 step
  std::uint32_t type = 0;  ///< 0 to 3
  std::uint32_t cleared[2] = {0, 0};
  std::string folder;      ///< always the temporary folder
  std::string fileName;
  std::uint32_t keyboardVelocity = 0;
  std::uint32_t playDuringPrecount = 4;
  std::uint32_t precount = 0;
  std::uint32_t eventChase = 0;
};

struct RecordForm {
  std::uint32_t mode = 0;  ///< 0 realtime, 1 step
  std::uint32_t type = 0;  ///< 0 overdubbing, 1 replace, 2 punch in/out
  std::int32_t punchInTicks = 0;
  std::int32_t punchOutTicks = 0;
  std::string folder;  ///< UTF-8
  std::string fileName;
  bool keyboardVelocity = false;
  bool playDuringLeadIn = false;
  std::uint32_t leadInMeasures = 0;
  bool chase = false;
};

/// "recordings" in the user's Zolm folder ($ZOLM_HOME). [any thread]
std::string DefaultRecordingsFolder();

/// `folder` without trailing backslashes or slashes; when nothing is left, `fallback`.
std::string RecordFolder(std::string folder, const std::string& fallback);

/// After one punch point changed (`outChanged`: the punch out), the other follows it so that
/// the punch in never lies after the punch out.
void KeepPunchOrdered(std::int32_t& punchIn, std::int32_t& punchOut, bool outChanged);

/// The song's record settings and lead-in words of `form` (its folder as given).
song::RecordSettings RecordSettingsOf(const RecordForm& form);
song::StepRecordSettings LeadInSettingsOf(const RecordForm& form);

} // namespace views
