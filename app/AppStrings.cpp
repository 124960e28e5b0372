#include "app/AppStrings.h"

#include <vector>

namespace app {

std::string_view AppString(std::uint32_t id) {
  switch (id) {
    case kStrFailedToOpenPort: return "Failed to Open %s";
    case kStrNoAudioDevice:
      return "Unable to find an available audio device\nStarting Tunelark without sound support...";
    case kStrRegistryValueMissing:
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
    case 3035: return "Unable to edit";
    case 3036: return "Tone Generator Settings differ for certain channels";
    case 4007: return "Failed to undo";
    case 4008: return "Failed to redo";
    default: return {};
  }
}

std::string FormatString(std::uint32_t id, std::initializer_list<std::string_view> inserts) {
  const std::vector<std::string_view> values(inserts);
  const std::string_view text = AppString(id);
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
      const std::size_t n = static_cast<std::size_t>(text[i + 1] - '1');
      if (n < values.size()) out += values[n];
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

} // namespace app
