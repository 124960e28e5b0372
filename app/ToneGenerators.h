#pragma once
// The tone generators the application offers a MIDI channel (the built-in one, then the devices
// of the instrument name database) and the hand-over of its output ports' tone maps to every
// open song. [UI thread]

#include "platform/com/Guid.h"

#include <string>
#include <vector>

namespace app {

class CVelmoApp;

struct ToneGenerator {
  std::string name;
  std::string group;  ///< the device's group text; "" for none
  GUID id{};
};

/// The built-in tone generator first, then each device of the instrument names with an id of
/// its own.
std::vector<ToneGenerator> ToneGenerators(const CVelmoApp& app);

/// Every open song takes the application's MIDI port maps again (after a tone map changed).
void RefreshSongPortMaps(CVelmoApp& app);

} // namespace app
