#pragma once
// Icon libraries: files of small pictures read by index ("DMPatchIcon.lib", "DMDrumIcon.lib",
// a device folder's "Device.ico"). The format is ours and plain text:
//
//   ZOLM-ICONS 1
//   size 16 16
//   palette k FF000000          one character per colour, ARGB in hexadecimal
//   icon 4                      the index, then `height` rows of `width` characters
//   ..kkkk..........
//   ...
//
// Characters without a palette entry are transparent. Lines starting with '#' are comments.

#include "platform/sys/Icon.h"

#include <string>
#include <string_view>

namespace devicedb {

/// The icon `index` of the library text `text`; nullptr when the text is no icon library,
/// has no such icon or an icon's rows are short. [any thread]
HICON ParseIcon(std::string_view text, int index);

/// ParseIcon over the file at `path` (nullptr when it cannot be read). [any thread]
HICON LoadLibraryIcon(const std::string& path, int index);

} // namespace devicedb
