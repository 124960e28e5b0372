// Port indexes keep only present, open device ports; name look-ups ignore case.
#include "song/MidiPortIndex.h"

#include <gtest/gtest.h>

namespace {

using song::CMidiPort;
using song::CMidiPortMap;
using song::MidiPortSettings;

// Fills port maps through Add, which returns the id the map gave the port, and checks the two
// indexes and the name look-up against those ids. The indexes run in opposite directions: outputs
// go from port id to device, inputs from device to port id.
std::uint16_t Add(CMidiPortMap& map, const char* name, std::int32_t device, std::uint32_t present,
                  std::uint32_t open, std::uint32_t type = song::kPortTypeDevice) {
  MidiPortSettings s;
  s.type = type;
  s.name = name;
  s.deviceIndex = device;
  s.present = present;
  s.open = open;
  return map.AddPort(std::make_unique<CMidiPort>(s));
}

TEST(PortIndex, HoldsOnlyPresentOpenDevicePorts) {
  CMidiPortMap map;
  const auto usable = Add(map, "Synth A", 3, 1, 1);
  Add(map, "Gone", 4, 0, 1);
  Add(map, "Closed", 5, 1, 0);
  Add(map, "Virtual", 6, 1, 1, song::kPortTypeVirtual);
  // Device 0 is a real device index and must not be taken for a missing one.
  const auto second = Add(map, "Synth B", 0, 1, 1);

  const auto out = song::IndexOutputPorts(map);
  EXPECT_EQ(out, (std::map<std::uint16_t, std::int32_t>{{usable, 3}, {second, 0}}));
  const auto in = song::IndexInputPorts(map);
  EXPECT_EQ(in, (std::map<std::int32_t, std::uint16_t>{{3, usable}, {0, second}}));
}

TEST(PortIndex, AppPortFoundByNameIgnoringCaseAndType) {
  CMidiPortMap app, song;
  const auto appId = Add(app, "Keyboard Out", 0, 1, 1);
  const auto appVirtual = Add(app, "keyboard out", 1, 1, 1, song::kPortTypeVirtual);
  Add(song, "Other", 0, 1, 1);
  // The song's port is neither present nor open and is still found, since the look-up goes by name
  // and type. A result of 0 means that there is no match.
  const auto songId = Add(song, "KEYBOARD OUT", 2, 0, 0);

  EXPECT_EQ(song::FindSongPortForAppPort(app, song, appId), songId);
  EXPECT_EQ(song::FindSongPortForAppPort(app, song, appVirtual), 0) << "types differ";
  EXPECT_EQ(song::FindSongPortForAppPort(app, song, 99), 0) << "no such application port";
}

} // namespace
