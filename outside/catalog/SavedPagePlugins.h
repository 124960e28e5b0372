#pragma once
// The open page plug-ins in the host's part of a saved file: the stream "Page Plug-ins" holds,
// in the archive form (CArchive), their count and, for each, its class, whether its frame is
// docked, its frame title (UTF-8) and the state it saved (IPersistStream) as a count of bytes
// and the bytes. A reader takes nothing from a stream that is cut short or runs on past its
// last plug-in. [UI thread]

#include "platform/com/Storage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace outside {

/// How a page plug-in's frame is shown.
struct FrameSettings {
  std::string title;
  bool docked = false;  ///< in the right side bar, not floating
};

struct SavedPagePlugin {
  CLSID clsid{};
  FrameSettings frame;
  std::vector<std::uint8_t> state;  ///< empty for a plug-in that keeps none
};

inline constexpr const wchar_t* kPagePluginsStream = L"Page Plug-ins";

/// Writes `plugins` as the stream "Page Plug-ins" of `storage`; the stream's failure.
HRESULT WriteSavedPagePlugins(IStorage* storage, const std::vector<SavedPagePlugin>& plugins);
/// The page plug-ins of the stream; none when it is missing or does not read whole.
std::vector<SavedPagePlugin> ReadSavedPagePlugins(IStorage* storage);

} // namespace outside
