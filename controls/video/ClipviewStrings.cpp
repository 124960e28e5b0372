/*
 * Maps a numeric string id to its fixed text through a static table searched by the shared host
 * lookup.
 */
#include "controls/host/StringTable.h"
#include "controls/video/ClipviewIds.h"

namespace video {

const char* ClipviewString(unsigned id) {
  static constexpr pagehost::StringEntry kStrings[] = {
      {kStringNotLoaded, "Video not loaded"},
      {kStringLoading, "Loading Video"},
      {kStringHelpFile, "\\ZolmVideo.chm"},
  };
  return pagehost::LookUpString(kStrings, id);
}

} // namespace video
