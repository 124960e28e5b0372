// The context menu's items by part, view and state.
#include "plugins/mixer/ui/window/PartMenu.h"

#include <gtest/gtest.h>

namespace mixerui {
namespace {

// Reduces a menu to its command ids in menu order. A case therefore fails on a missing, extra or
// reordered item, while text and enabled state go uncompared. A separator counts as an item with
// command 0, as in the About case's list.
std::vector<UINT> Commands(const std::vector<MenuItem>& items) {
  std::vector<UINT> commands;
  for (const MenuItem& item : items) commands.push_back(item.command);
  return commands;
}

// Every state is copied, directly or through deletable, from idle, so a field changed in idle
// reaches all the cases. A copy takes only what was set before it.
TEST(PartMenuTest, ItemsByPartViewAndState) {
  MenuState idle;
  idle.songKind = 1;
  MenuState deletable = idle;
  deletable.partDeletable = true;
  // Differs from deletable in this one flag, so the two guide part cases pin the delete item's
  // disappearance on it alone.
  MenuState recordingAllowed = deletable;
  recordingAllowed.midiRecordingEnabled = true;
  // Starts from deletable and also enables About, so both items would have grounds to appear. The
  // empty list expected for the guide part thus shows that playing suppresses them.
  MenuState playing = deletable;
  playing.playing = true;
  playing.aboutEnabled = true;
  MenuState recording = idle;
  recording.recording = true;
  MenuState about = idle;
  about.aboutEnabled = true;
  MenuState changed = idle;
  changed.volumesChanged = true;
  MenuState kind2 = idle;
  kind2.songKind = 2;
  MenuState recorded = idle;
  recorded.partHasRecording = true;

  const struct {
    const char* name;
    MenuState state;
    PartRef part;
    bool compact;
    std::vector<UINT> commands;
  } cases[] = {
      {"guide part deletable while MIDI recording is off", deletable, {kPartGuide, 0}, false, {kCmdDeleteGuidePart}},
      {"no delete while MIDI recording is allowed", recordingAllowed, {kPartGuide, 0}, false, {}},
      {"nothing while playing, not even About", playing, {kPartGuide, 0}, false, {}},
      {"accompaniment in a kind-1 song", idle, {kPartBacking, 0}, false, {kCmdPartSelect}},
      {"no part select in another song kind", kind2, {kPartBacking, 0}, false, {}},
      {"master: remote assignments, restore when a volume differs", changed, {kPartMaster, 0}, false,
       {kCmdRemoteAssignments, kCmdRestoreVolumes}},
      {"master while playing: nothing", playing, {kPartMaster, 0}, false, {}},
      {"about after a separator", about, {kPartBacking, 0}, false, {kCmdPartSelect, 0, kCmdAbout}},
      {"recorded audio deletable while audio recording is off", recorded, {kPartRecording, 0}, false,
       {kCmdDeleteRecordingPart}},
      {"compact: settings and remote assignments when idle", idle, {kPartPlayback, 0}, true,
       {kCmdSettings, kCmdRemoteAssignments}},
      {"compact: accompaniment while recording keeps its part select", recording, {kPartBacking, 0}, true,
       {kCmdPartSelect}},
      {"compact: no restore item", changed, {kPartGuide, 0}, true, {kCmdSettings, kCmdRemoteAssignments}},
  };
  for (const auto& c : cases) EXPECT_EQ(Commands(BuildPartMenu(c.state, c.part, c.compact)), c.commands) << c.name;

  // The compact part select is greyed outside kind-1 songs.
  const std::vector<MenuItem> greyed = BuildPartMenu(kind2, {kPartBacking, 0}, true);
  // Stops the test here on an empty menu, since front() on an empty vector is undefined.
  ASSERT_FALSE(greyed.empty());
  // Enabled state is read directly because Commands drops it. In the full view the same state and
  // part give no item at all.
  EXPECT_FALSE(greyed.front().enabled);
}

} // namespace
} // namespace mixerui
