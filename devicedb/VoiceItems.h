#pragma once
// What clients of a device database ask about voices: the voices item of a bank and program,
// the database's name of such a voice, and its current choice among a device's voices. Names
// come back as bytes in the legacy code page. [UI thread]

#include "devicedb/DeviceDatabase.h"

#include <cstdint>
#include <optional>
#include <string>

namespace devicedb {

/// A voice as a bank and a program.
struct VoicePatch {
  std::uint8_t bankMsb = 0;
  std::uint8_t bankLsb = 0;
  std::uint8_t program = 0;

  /// The patch of a patch event (bank MSB, LSB, program in byPost1..3).
  static VoicePatch Of(const tagMPEVENT& voice) { return {voice.byPost1, voice.byPost2, voice.byPost3}; }
  /// Writes the patch into byPost1..3 of `voice`, leaving its other fields.
  void CopyTo(tagMPEVENT& voice) const;
};

/// The voices item of tone generator `device` carrying `patch` (DBV_PATCH), as SelectItem and
/// GetItemInfo take it.
DatabaseItem VoiceItem(const GUID& device, const VoicePatch& patch);

/// The text of a task-memory name a database handed out (empty for null); frees the name and
/// clears the pointer.
std::string TakeLegacyName(OLECHAR*& name);

/// The database's name of `patch` on `device`; false when the database fails or names none
/// (`name` then stays).
bool DatabaseVoiceName(IDeviceDatabase& database, const GUID& device, const VoicePatch& patch, std::string& name);

/// The database's current choice among a device's voices.
struct SelectedVoice {
  std::string name;   ///< may be empty
  VoicePatch patch;
};

/// The current choice among `device`'s voices; none when the database cannot say.
std::optional<SelectedVoice> SelectedDatabaseVoice(IDeviceDatabase& database, const GUID& device);

} // namespace devicedb
