// The remote control file as a user sets it up: the text form of the assignments, written by
// zolm-mixer-remote into "amixrc.stg" in the program's home folder, then read by the mixer's
// remote control map, where played controllers move the assigned parameters.
#include "plugins/mixer/RemoteMapFile.h"
#include "player/tests/FakeEventList.h"
#include "plugins/mixer/tests/MixerFixture.h"

#include "platform/registry/tests/TestHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <sys/wait.h>

using namespace mixer;
using namespace mixertest;
using player::testing::FakeEventList;

namespace {

// Runs the tool on `text`; its exit status.
int RunTool(const registry::testing::TestHome& home, const std::string& text) {
  // Writes the text into the test's home, runs the tool through the shell and waits for it. The
  // stream is a temporary, so the file is flushed and closed at the end of the next statement,
  // before the tool opens it.
  const std::string input = home.PathOf("remote.txt");
  std::ofstream(input) << text;
  // The quotes keep a path with spaces together as one shell word. The tool's error output is
  // dropped, so callers judge by the exit status alone.
  const std::string command = std::string("'") + REMOTE_TOOL + "' '" + input + "' 2>/dev/null";
  const int status = std::system(command.c_str());
  // std::system returns a wait status, not the exit code. A tool that was ended by a signal gives
  // -1 and so cannot pass for success (0) or for a reported fault (1).
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(RemoteMapTool, WritesAssignmentsThatTheMixerPlays) {
  registry::testing::TestHome home;
  ASSERT_EQ(RunTool(home, "# keyboard faders\n"
                          "port 7 Keys\n"
                          "CH 0 fader 7 1 20\n"
                          "CH 1 solo 7 1 21   # a button\n"
                          "MASTER 0 fader 7 16 22\n"
                          "AUX 0 mute 7 2 23\n"),
            0);
  const std::string file = home.PathOf("amixrc.stg");
  ASSERT_TRUE(std::filesystem::exists(file));

  MixerRig rig(4);
  CRemoteMap map;
  // The text lists "Keys" as port 7, but here the mixer sees that name under id 3. Init has to
  // match by name, so the row ends up with port 3, and the events below are sent on port 3.
  map.Init(rig.mixer, file, {{1, "Other"}, {3, "Keys"}});
  EXPECT_EQ(map.Row(kUnitCh, 0)[11].enabled, 1u);
  EXPECT_EQ(map.Row(kUnitCh, 0)[11].port, 3u) << "the port found again by its name";
  EXPECT_EQ(map.Row(kUnitCh, 2)[11].enabled, 0u) << "units without assignments keep the defaults";

  // Channels are 1-16 in the text and 0-15 in events, so "MASTER 0 fader 7 16 22" answers to
  // channel 15, controller 22. Faders take the played value as it is (90 and 40), while 127 and
  // 100 switch solo and mute on.
  com::ComPtr<FakeEventList> list = com::MakeObject<FakeEventList>();
  list->AddControl(3, 0, 20, 90);
  list->AddControl(3, 0, 21, 127);
  list->AddControl(3, 15, 22, 40);
  list->AddControl(3, 1, 23, 100);
  bool changed = false;
  ASSERT_EQ(map.ApplyEvents(list.Get(), changed), S_OK);
  EXPECT_TRUE(changed);
  EXPECT_EQ(rig.mixer.FindUnit(kUnitCh, 0)->GetFader(), 90);
  EXPECT_EQ(rig.mixer.FindUnit(kUnitCh, 1)->GetSolo(), 1);
  EXPECT_EQ(rig.mixer.FindUnit(kUnitMaster, 0)->GetFader(), 40);
  EXPECT_EQ(rig.mixer.FindUnit(kUnitAux, 0)->GetMute(), 1);

  // A second set replaces the first; a faulty one leaves the file as it was.
  ASSERT_EQ(RunTool(home, "port 7 Keys\nCH 2 pan 7 3 30\n"), 0);
  // The CH 0 fader line is valid and comes before the faulty one. The tool must still write none
  // of it, which is why CH 0's fader is expected to be off after the next Init.
  EXPECT_EQ(RunTool(home, "port 7 Keys\nCH 0 fader 7 1 99\nCH 0 level 7 1 98\n"), 1);
  // The same map is initialised again and must drop its earlier rows. Entry 10 of a CH row is the
  // pan and entry 11 the fader; channel 3 of the text is stored as 2.
  map.Init(rig.mixer, file, {{3, "Keys"}});
  EXPECT_EQ(map.Row(kUnitCh, 0)[11].enabled, 0u);
  EXPECT_EQ(map.Row(kUnitCh, 2)[10].enabled, 1u);
  EXPECT_EQ(map.Row(kUnitCh, 2)[10].controller, 30);
  EXPECT_EQ(map.Row(kUnitCh, 2)[10].channel, 2);
}

TEST(RemoteMapTool, FaultyTextNamesItsLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"port 1 Keys\nCH 0 loudness 1 1 7\n", "line 2: unknown parameter \"loudness\""},
      {"port 1 Keys\nAUX 0 pan 1 1 7\n", "line 2: AUX units have no parameter \"pan\""},
      {"port 1 Keys\nCH 0 fader 1 17 7\n", "line 2: a channel 1-16 expected"},
      {"port 1 Keys\nCH 0 fader 1 1 128\n", "line 2: a controller 0-127 expected"},
      {"SIDE 0 fader 1 1 7\n", "line 1: unknown entry \"SIDE\""},
      {"port 1\n", "line 1: a port name expected"},
      {"port 1 Keys\nCH 0 fader 1 1 7 8\n", "line 2: unexpected \"8\""},
  };
  // Each text has one fault, and the parser reports it with the line it stands on, counted from 1.
  for (const auto& c : cases) {
    RemoteMapSetup setup;
    std::string error;
    EXPECT_FALSE(ParseRemoteMapText(c.text, setup, error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
  const struct {
    const char* text;
    const char* error;
  } writes[] = {
      {"CH 0 fader 1 1 7\n", "CH0 names port id 1, which is not listed"},
      {"port 1 Keys\nport 1 Pads\n", "port id 1 is listed twice"},
      {"port 1 Keys\nCH 0 fader 1 1 7\nCH 0 fader 1 2 8\n", "CH0 has one parameter assigned twice"},
  };
  registry::testing::TestHome home;
  // These texts parse without error, since their faults show only when the entries are taken
  // together: an unlisted port, a port id used twice, a parameter assigned twice even with another
  // channel and controller. The writer finds them, names no line, and must not leave a file
  // behind, so one home serves all three cases.
  for (const auto& w : writes) {
    RemoteMapSetup setup;
    std::string error;
    ASSERT_TRUE(ParseRemoteMapText(w.text, setup, error)) << error;
    EXPECT_FALSE(WriteRemoteMapFile(home.PathOf("amixrc.stg"), setup, error)) << w.text;
    EXPECT_EQ(error, w.error);
    EXPECT_FALSE(std::filesystem::exists(home.PathOf("amixrc.stg")));
  }
}
