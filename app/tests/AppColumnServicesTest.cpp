// The track columns over the application's services: the Port menu in the user's port order,
// the audio cells over the song's audio input ports, and a tone map chosen in the column landing
// in the application's port and every song.
#include "app/AppColumnServices.h"
#include "app/CVelmoApp.h"
#include "platform/registry/tests/TestHome.h"
#include "song/CVelmoDoc.h"
#include "views/model/columns/ChannelLogic.h"
#include "views/model/columns/PortLogic.h"
#include "views/model/columns/ToneMapLogic.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace app {
namespace {

// Members are built in declaration order before the constructor body runs, so `home` exists before
// the application and outlives it, and `services` refers to a finished `velmo`. Moving a member
// changes that order.
struct AppWithPorts {
  /// Output ports named `names`, device numbers counting from 0, then a current song.
  explicit AppWithPorts(const std::vector<std::string>& names) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      song::MidiPortSettings port;
      port.name = names[i];
      port.deviceIndex = static_cast<std::int32_t>(i);
      port.present = port.open = 1;
      velmo.MidiOutputPorts().AddPort(std::make_unique<song::CMidiPort>(port));
    }
    // The song is made current before song() is called, because song() dereferences the current
    // document. The port maps are refreshed last, when the loop above has added the ports.
    velmo.SetCurrentDocument(velmo.CreateSongDocument());
    song().RefreshPortMaps(&velmo.MidiOutputPorts(), &velmo.MidiInputPorts());
  }
  song::CVelmoDoc& song() { return *velmo.CurrentDocument(); }

  registry::testing::TestHome home;
  IAppShell shell;
  CVelmoApp velmo{shell, {}, "/"};
  AppColumnServices services{velmo};
};

/// The texts of `menu`'s commands, in order.
std::vector<std::string> Texts(const views::ColumnMenu& menu) {
  // Looks at the top level only; the entries of a submenu are not listed.
  std::vector<std::string> texts;
  for (const views::ColumnMenuItem& item : menu.items) texts.push_back(item.text);
  return texts;
}

TEST(AppColumnServices, ThePortMenuFollowsTheUsersOrderWithUnnamedPortsAfterByDeviceNumber) {
  // The device numbers follow from the positions: Alpha 0, Bravo 1, Charlie 2, Delta 3.
  AppWithPorts app({"Alpha", "Bravo", "Charlie", "Delta"});
  // "Gone" names no port: its place stays empty.
  for (const auto& [place, name] : std::vector<std::pair<const char*, const char*>>{
           {"Order0", "Charlie"}, {"Order1", "Gone"}, {"Order2", "Alpha"}})
    app.velmo.Profile().WriteProfileString("MIDI Setup\\Out Driver", place, name);
  // Charlie and Alpha get the places stored for them, 0 and 2. Bravo and Delta have none, so they
  // follow the last stored place in device order, at 3 and 4; place 1 is not reused for them.
  EXPECT_EQ(app.services.LookupPortOrder(2), 0);
  EXPECT_EQ(app.services.LookupPortOrder(0), 2);
  EXPECT_EQ(app.services.LookupPortOrder(1), 3);
  EXPECT_EQ(app.services.LookupPortOrder(3), 4);
  EXPECT_EQ(app.services.LookupPortOrder(7), -1) << "no such device";

  views::PortLogic port;
  port.SetSong(&app.song());
  port.SetServices(&app.services);
  song::SongTrackInfo info;
  info.kind = song::kTrackKindMidi;
  views::ColumnMenu menu;
  ASSERT_TRUE(port.BuildMenu(info, menu));
  // Sorted by place 0, 2, 3, 4. The empty place 1 leaves no gap in the menu.
  EXPECT_EQ(Texts(menu), (std::vector<std::string>{"Charlie", "Alpha", "Bravo", "Delta", "---"}));
}

TEST(AppColumnServices, TheAudioSetupIsTheSongsInputPortsAndWithoutThemThereIsNone) {
  AppWithPorts app({});
  views::SongAudioSetup setup;
  EXPECT_FALSE(app.services.GetAudioSetup(app.song(), setup));

  // Inputs 0 and 1 stereo, input 2 mono: both kinds, so the device offers pairs and singles.
  song::CAudioPortMap inputs;
  song::CAudioPortMap outputs;
  for (const std::uint32_t channels : {2u, 2u, 1u}) {
    auto port = std::make_unique<song::CAudioPort>();
    port->record.channels = channels;
    // The count before AddPort() is the new port's position, so the indices run 0, 1, 2.
    port->record.index = static_cast<std::uint32_t>(inputs.GetCount());
    port->record.name = "Card";
    port->record.present = port->record.enabled = 1;
    inputs.AddPort(std::move(port));
  }
  ASSERT_TRUE(app.song().SetAudioPortMaps(&inputs, &outputs));
  ASSERT_TRUE(app.services.GetAudioSetup(app.song(), setup));
  EXPECT_EQ(setup.deviceIndex, AppColumnServices::kSongAudioDevice);
  EXPECT_EQ(setup.deviceName, "Card");
  EXPECT_EQ(setup.channelMode, 3u);
  // One flag word per input: the two stereo inputs are marked as paired, the mono one is not.
  EXPECT_EQ(setup.inputFlags, (std::vector<std::uint32_t>{views::kAudioInputInPair, views::kAudioInputInPair, 0}));
  EXPECT_TRUE(setup.channels.empty()) << "no mixer without an audio engine";

  views::ChannelLogic channel;
  channel.SetSong(&app.song());
  channel.SetServices(&app.services);
  song::SongTrackInfo info;
  info.kind = song::kTrackKindAudio;
  info.port = AppColumnServices::kSongAudioDevice;
  info.channel = 1;
  // Channels count from 0 but are shown from 1. Channel 1 is the second half of the first pair, so
  // the cell names the whole pair; channel 2 stands alone and reads "3".
  EXPECT_EQ(channel.GetText(info), "1+2");
  info.channel = 2;
  EXPECT_EQ(channel.GetText(info), "3");
}

TEST(AppColumnServices, AToneMapChosenInTheColumnReachesTheApplicationsPortAndTheSong) {
  AppWithPorts app({"Synth"});
  views::ToneMapLogic toneMap;
  toneMap.SetSong(&app.song());
  toneMap.SetServices(&app.services);
  song::SongTrackInfo info;
  info.kind = song::kTrackKindMidi;
  info.port = 1;
  info.channel = 3;
  views::ColumnMenu menu;
  ASSERT_TRUE(toneMap.BuildMenu(info, menu));
  // Asserted rather than expected, because the next lines index into the menu.
  ASSERT_EQ(menu.items.size(), 2u) << "the built-in tone generator's group, then \"---\"";
  EXPECT_EQ(menu.items[0].text, "Others");
  ASSERT_EQ(menu.items[0].submenu.size(), 1u);
  const views::ColumnMenuItem& builtIn = menu.items[0].submenu[0];
  EXPECT_EQ(builtIn.text, "Built-in Tone Generator");

  // False although the choice takes effect: the tone map belongs to the port, not to the track, so
  // the caller has no changed track info to store.
  EXPECT_FALSE(toneMap.Choose(info, builtIn.id, {})) << "the track info does not change";
  GUID expected{};
  song::GetDefaultMidiPortClsid(0, expected);
  // Index 3 is `info.channel`, and port 1 is "Synth", the one port that was added.
  EXPECT_EQ(app.velmo.MidiOutputPorts().Ports().at(1)->Settings().channelToneMap[3], expected);
  EXPECT_EQ(toneMap.GetText(info), "Built-in Tone Generator") << "the song took the application's ports again";
}

} // namespace
} // namespace app
