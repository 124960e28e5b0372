#pragma once
// The program's own message texts, by string id, and the insertion of "%1", "%2" ... into them.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace app {

enum AppStringId : std::uint32_t {
  kStrFailedToOpenPort = 4003,        ///< "Failed to Open %s"
  kStrNoAudioDevice = 4009,           ///< no usable audio device, starting without sound
  kStrRegistryValueMissing = 50300,   ///< an installation value is missing (%1 section, %2 name)
  kStrInstalledPathMissing = 50301,   ///< an installation value names a missing path (%1)
  kStrAnotherInstance = 50309,        ///< a lock is held but no running copy answers
  kStrAppTitle = 57344,               ///< the program's title
  kStrUntitled = 61440,               ///< the name of a song that has no file yet
  kStrFailedToOpenDocument = 61697,   ///< a song file that failed to open
  kStrAskToSave = 61699,              ///< whether to save a modified song (%1 its name)
};

/// The text of `id`; empty for an id the program does not know.
std::string_view AppString(std::uint32_t id);

/// The program's title, used as every message box's caption.
inline std::string AppTitle() { return std::string(AppString(kStrAppTitle)); }

/// The text of `id` with "%1", "%2", ... replaced by `inserts` (a missing insert by nothing);
/// "%s" takes the first insert.
std::string FormatString(std::uint32_t id, std::initializer_list<std::string_view> inserts);

} // namespace app
