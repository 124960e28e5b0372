/*
 * Maps message ids to fixed English texts and fills their placeholders. FormatString fetches its
 * text through AppString, so an unknown id yields an empty string there too, not an error.
 */
#include "app/AppStrings.h"

#include <vector>

namespace app {

// The views point at string literals, so they stay valid for the whole run and callers need not
// copy them.
std::string_view AppString(std::uint32_t id) {
  switch (id) {
    case kStrFailedToOpenPort: return "Failed to Open %s";
    case kStrNoAudioDevice:
      return "Unable to find an available audio device\nStarting Tunelark without sound support...";
    case kStrRegistryValueMissing:
      // The doubled backslash is one character in the text, so inserts "A" and "B" give "A\B"
      // between the quotes.
      return "The registry value \"%1\\%2\" does not exist.\nThis is a serious problem with the "
             "installation,\nplease re-install Tunelark.";
    case kStrInstalledPathMissing:
      return "The file or folder \"%1\" does not exist.\nThis is a serious problem with the "
             "installation,\nplease re-install Tunelark.";
    case kStrAnotherInstance:
      return "Tunelark is either running under another user account,\nor may have crashed "
             "previously. It will not function correctly if\nanother instance is running - "
             "please check.\n\nDo you still want to start the application?";
    case kStrAppTitle: return "Tunelark";
    // The song's own messages.
    case 3011: return "Some Link Blocks may be deleted.\nOK?";
    case 3031: return "Unable to edit some events";
    case 3032: return "Unable to edit Link Block";
    case 3033: return "Unable to execute during record or playback.";
    case 3034: return "Not compatible with this operating system";
    case 3035: return "Unable to edit";
    case 3036: return "Tone Generator Settings differ for certain channels";
    case 3038: return "Unable to use audio device";
    case 3039: return "Playback stopped because of data overload";
    case 4005: return "The file format is not supported";
    case 4007: return "Failed to undo";
    case 4008: return "Failed to redo";
    case 4013: return "Failed to Write File";
    case 4014: return "Record Mode Error";
    case 4015: return "Executing Mixdown";
    case 4016: return "Unable to find an Audio Input Device";
    case 4017: return "Audio Device is disabled";
    case 4019: return "Punch In/Out Setting Error";
    case 4020: return "Audio Record Folder or File Name may be invalid.";
    // The framework's document messages.
    case kStrUntitled: return "Untitled";
    case kStrFailedToOpenDocument: return "Failed to open document.";
    case kStrAskToSave: return "Save changes to %1?";
    // The general failures.
    case 0xF023: return "Out of memory.";
    case 0xF024: return "An unknown error occurred.";
    case 0xF122: return "The disk is full.";
    default: return {};
  }
}

// Works in one pass from left to right and never rescans inserted text, so a song named "%1"
// appears as it is in the save question.
std::string FormatString(std::uint32_t id, std::initializer_list<std::string_view> inserts) {
  const std::vector<std::string_view> values(inserts);
  const std::string_view text = AppString(id);
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only one digit from 1 to 9 counts: "%10" is the first insert followed by "0". The bounds
    // check comes first, so a "%" at the very end is copied as plain text.
    const bool numbered = i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9';
    if (text[i] == '%' && (numbered || (i + 1 < text.size() && text[i + 1] == 's'))) {
      // "%2" gives '2' - '1' = 1, the second insert; "%s" gives 0.
      const std::size_t n = numbered ? static_cast<std::size_t>(text[i + 1] - '1') : 0;
      if (n < values.size()) out += values[n];
      // Skips the digit or "s", and the loop's own step skips the "%". This happens for a missing
      // insert as well, so its placeholder vanishes.
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

} // namespace app
