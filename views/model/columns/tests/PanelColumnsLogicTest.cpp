// The "Parameter" column with the database's controller names, and the panel's audio input,
// audio mode and tone map cells.
#include "engine/midi/CToneMapEntry.h"
#include "views/model/columns/AudioInputLogic.h"
#include "views/model/columns/ChannelLogic.h"
#include "views/model/columns/ParameterLogic.h"
#include "views/model/columns/PluginSlotLogic.h"
#include "views/model/columns/ToneMapLogic.h"
#include "views/model/columns/TrackInfoFields.h"
#include "views/model/columns/tests/ColumnSongFixture.h"
#include "views/model/columns/tests/FakeColumnServices.h"
#include "views/model/columns/tests/MenuListing.h"

#include <gtest/gtest.h>

namespace views {
namespace {

using song::SongTrackInfo;
using test::ColumnSong;
using test::Content;
using test::FakeColumnServices;
using test::Listing;

// Port 1 is the fixture's "Synth A". Channels count from 0 and -1 means all channels. The kind
// keeps SongTrackInfo's default, so the tests rely on the column logics treating that default as a
// MIDI track.
SongTrackInfo MidiTrack(std::uint32_t mask, std::uint8_t controller = 0, std::int32_t channel = 0) {
  SongTrackInfo info;
  info.port = 1;
  info.channel = channel;
  info.paramViewMask = mask;
  SetTrackController(info, controller);
  return info;
}

// Builds on MidiTrack and then overrides kind and port. For audio the port is a device index, and
// 2 is the deviceIndex that AudioSong reports.
SongTrackInfo AudioTrack(std::uint32_t mask, std::uint8_t controller, std::int32_t channel = 0) {
  SongTrackInfo info = MidiTrack(mask, controller, channel);
  info.kind = song::kTrackKindAudio;
  info.port = 2;
  return info;
}

TEST(ParameterLogic, TextsOfWhatTheBlocksShow) {
  ColumnSong song;
  song.AllChannelsOn(test::kSynthDevice);
  // Filled after the song is made, because ColumnSong's constructor empties Content(). Controller
  // 8 has a name but is flagged DBV_RPN, so a control change with number 8 must not pick it up and
  // falls back to "Ctrl 8".
  Content().controllers = {{test::kSynthDevice, 7, L"Volume"}, {test::kSynthDevice, 8, L"Balance", DBV_RPN}};
  ParameterLogic logic;
  logic.SetSong(song.doc.get());
  // The mask 0x200040 reads as "Note" on a MIDI track and as "Wave" on an audio track, so a mask
  // has to be interpreted together with the kind. On audio, controllers 7 and 10 have texts of
  // their own; with controller 3 the whole text becomes "---", although the wave bit is set.
  struct Case {
    const char* name;
    SongTrackInfo info;
    const char* text;
  } cases[] = {
      {"the default mask", MidiTrack(0x200040), "Note"},
      {"a named controller", MidiTrack(kShowController, 7), "Volume"},
      {"an unnamed controller", MidiTrack(kShowController, 9), "Ctrl 9"},
      {"a name that is no control change", MidiTrack(kShowController, 8), "Ctrl 8"},
      {"all three", MidiTrack(kShowNotes | kShowController | kShowPitchBend, 7), "Note+Volume+Pitch Bend"},
      {"nothing", MidiTrack(0), "---"},
      {"audio wave", AudioTrack(kShowWave, 0), "Wave"},
      {"audio default mask", AudioTrack(0x200040, 0), "Wave"},
      {"audio volume", AudioTrack(kShowWave | kShowController, 7), "Wave+Volume"},
      {"audio pan", AudioTrack(kShowWave | kShowController, 10), "Wave+Pan"},
      {"audio other controller", AudioTrack(kShowWave | kShowController, 3), "---"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(logic.GetText(c.info), c.text);
  }
}

TEST(ParameterLogic, ATrackOnAllChannelsNamesControllersOfItsDisplayChannel) {
  ColumnSong song;
  song.AllChannelsOn(test::kOtherDevice);
  // Channel 2 alone gets another device, and both devices name controller 7 differently, so the
  // text reveals which channel the lookup used.
  song.Port().channelToneMap[2] = test::kSynthDevice;
  Content().controllers = {{test::kSynthDevice, 7, L"Volume"}, {test::kOtherDevice, 7, L"Other Volume"}};
  ParameterLogic logic;
  logic.SetSong(song.doc.get());
  // With channel -1 no single channel decides the device, so the display channel 2 does:
  // channelToneMap[2] is kSynthDevice, which gives "Volume".
  SongTrackInfo info = MidiTrack(kShowController, 7, -1);
  SetTrackDisplayChannel(info, 2);
  EXPECT_EQ(logic.GetText(info), "Volume");
  // A track on a real channel ignores its display channel, which is still 2 here:
  // channelToneMap[0] is kOtherDevice.
  info.channel = 0;
  EXPECT_EQ(logic.GetText(info), "Other Volume");
  info.port = 9;
  EXPECT_EQ(logic.GetText(info), "Ctrl 7") << "a port outside the map has no names";
}

TEST(ParameterLogic, MidiMenuChoicesSetTheMaskControllerAndDisplayChannel) {
  ColumnSong song;
  song.AllChannelsOn(test::kSynthDevice);
  Content().controllers = {{test::kSynthDevice, 70, L"Sound Var"}};
  ParameterLogic logic;
  logic.SetSong(song.doc.get());
  // Starts on all channels with a controller shown, the state in which the menu also carries the
  // separator and the "Ch" submenu checked below.
  SongTrackInfo info = MidiTrack(kShowController, 70, -1);
  SetTrackDisplayChannel(info, 2);
  ColumnMenu menu;
  ASSERT_TRUE(logic.BuildMenu(info, menu));
  // Three plain commands, two controller submenus, a separator and the channel submenu.
  ASSERT_EQ(menu.items.size(), 7u);
  EXPECT_EQ(Listing({menu.items[0], menu.items[1], menu.items[2]}), "1:--- 2:Note 3:Pitch Bend");
  const ColumnMenuItem& low = menu.items[3];
  const ColumnMenuItem& high = menu.items[4];
  EXPECT_EQ(low.text, "Control Change(0-63)");
  EXPECT_FALSE(low.checked);
  EXPECT_EQ(high.text, "Control Change(64-127)");
  EXPECT_TRUE(high.checked) << "the submenu holding the current controller";
  ASSERT_EQ(high.submenu.size(), 64u);
  // Submenu ids carry the value above the low byte and the command in it: controller 70 gives 70 *
  // 256 + 5 = 17925. Entry 6 of the upper half is controller 64 + 6 = 70, the one the database
  // names; entry 0 has no name there and shows its number.
  EXPECT_EQ(Listing({high.submenu[0], high.submenu[6]}), std::to_string(64 << 8 | 5) + ":No. 64 " +
                                                           std::to_string(70 << 8 | 5) + ":Sound Var*");
  // Breaks before entries 16, 32 and 48 lay the 64 controllers out in four columns of 16.
  for (std::size_t i = 0; i < 64; ++i) EXPECT_EQ(low.submenu[i].columnBreak, i == 16 || i == 32 || i == 48) << i;
  EXPECT_TRUE(menu.items[5].separator);
  EXPECT_EQ(menu.items[6].text, "Ch");
  // Display channel 2 is stored from 0 but shown and encoded from 1, so its entry is "3" with the
  // id 3 * 256 + 10 = 778.
  EXPECT_EQ(Listing({menu.items[6].submenu[2]}), std::to_string(3 << 8 | 10) + ":3*");

  // Command 10 with the value 5 is the fifth channel, stored as 4.
  EXPECT_TRUE(logic.Choose(info, (5 << 8) | 10, {}));
  EXPECT_EQ(TrackDisplayChannel(info), 4);
  EXPECT_EQ(info.paramViewMask, kShowController) << "a channel leaves the mask";
  // Command 5 with the value 11 sets the controller number and shows the controller alone.
  EXPECT_TRUE(logic.Choose(info, (11 << 8) | 5, {}));
  EXPECT_EQ(info.paramViewMask, kShowController);
  EXPECT_EQ(TrackController(info), 11);
  // The plain commands replace the mask instead of adding a bit to it, so the controller bit set
  // just before has to be gone.
  EXPECT_TRUE(logic.Choose(info, 3, {}));
  EXPECT_EQ(info.paramViewMask, kShowPitchBend);
  EXPECT_TRUE(logic.Choose(info, 2, {}));
  EXPECT_EQ(info.paramViewMask, kShowNotes) << "exactly the note bit";
  // The menu is rebuilt because its shape depends on the mask: with notes alone the separator and
  // "Ch" drop out, and 7 items become 5.
  ColumnMenu notes;
  ASSERT_TRUE(logic.BuildMenu(info, notes));
  EXPECT_EQ(notes.items.size(), 5u) << "no Ch submenu for notes alone";
  EXPECT_TRUE(logic.Choose(info, 1, {}));
  EXPECT_EQ(info.paramViewMask, 0u);

  // The target starts with a different mask, controller and display channel, so the checks below
  // prove that one copy carries all three.
  SongTrackInfo to = MidiTrack(kShowNotes);
  SongTrackInfo from = MidiTrack(kShowController, 11);
  SetTrackDisplayChannel(from, 4);
  logic.CopyValue(from, to);
  EXPECT_EQ(to.paramViewMask, kShowController);
  EXPECT_EQ(TrackController(to), 11);
  EXPECT_EQ(TrackDisplayChannel(to), 4);
}

TEST(ParameterLogic, AudioMenuChoices) {
  // No song is set: the audio entries are fixed and need neither a port nor the database.
  ParameterLogic logic;
  SongTrackInfo info = AudioTrack(kShowWave, 0);
  ColumnMenu menu;
  ASSERT_TRUE(logic.BuildMenu(info, menu));
  EXPECT_EQ(Listing(menu.items), "1:--- 2:Wave* 3:Wave+Volume 4:Wave+Pan");
  // One audio choice sets two fields: item 4 turns on the wave and controller bits and also stores
  // controller 10. Setting the mask alone would leave controller 0, which is not pan.
  EXPECT_TRUE(logic.Choose(info, 4, {}));
  EXPECT_EQ(info.paramViewMask, kShowWave | kShowController);
  EXPECT_EQ(TrackController(info), 10);
  EXPECT_EQ(logic.GetText(info), "Wave+Pan");
  EXPECT_TRUE(logic.Choose(info, 1, {}));
  EXPECT_EQ(logic.GetText(info), "---");
}

// An audio device with inputs 0 to 3 ("Card In") and "Line" 4; song channel 0 records from
// input 0 (mono), channel 1 from the pair 2/3.
struct AudioSong {
  // The ports go in as 2, 0, 4, 1, 3 while the menus are expected to list them from 1 to 5, so a
  // listing in insertion order would fail the tests.
  AudioSong() {
    song::CAudioPortMap inputs;
    for (std::uint32_t index : {2u, 0u, 4u, 1u, 3u}) {
      auto port = std::make_unique<song::CAudioPort>();
      port->record.index = index;
      port->record.name = index == 4 ? "Line" : "Card In";
      inputs.AddPort(std::move(port));
    }
    EXPECT_TRUE(song.doc->SetAudioPortMaps(&inputs, nullptr));
    SongAudioSetup setup;
    setup.deviceIndex = 2;
    setup.deviceName = "Card";
    // The list covers song channels 0 and 1. Channel 2 lies past its end, and the tests use it for
    // the case without an input: "---", an empty mode and no menu.
    setup.channels = {{0, 0, 0}, {2, kAudioInputInPair, 1}};
    services.audio = setup;
  }
  // Hands the logic addresses of members of this object, so the AudioSong has to outlive the
  // logic's use of them; the tests declare it first.
  template <typename Logic>
  void Attach(Logic& logic) {
    logic.SetSong(song.doc.get());
    logic.SetServices(&services);
  }
  // Made without the fake database, since the audio cells take their names from the port map and
  // the setup.
  ColumnSong song{false};
  FakeColumnServices services;
};

TEST(AudioInputLogic, ShowsTheChannelsInputAndOffersThePortsByName) {
  AudioSong audio;
  AudioInputLogic input;
  AudioModeLogic mode;
  audio.Attach(input);
  audio.Attach(mode);
  // Inputs count from 0 in the setup and from 1 in the text: the pair that starts at input 2 shows
  // as "3/4".
  struct Case {
    std::int32_t channel;
    const char* input;
    const char* mode;
  } cases[] = {{0, "1 Card In", "Mono"}, {1, "3/4 Card In", "Stereo"}, {2, "---", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.channel);
    EXPECT_EQ(input.GetText(AudioTrack(0, 0, c.channel)), c.input);
    EXPECT_EQ(mode.GetText(AudioTrack(0, 0, c.channel)), c.mode);
  }
  // A mono channel is offered single inputs, each with its index plus 1 as the id, so "Line" at
  // index 4 has the id 5.
  ColumnMenu mono;
  ASSERT_TRUE(input.BuildMenu(AudioTrack(0, 0, 0), mono));
  EXPECT_EQ(Listing(mono.items), "1:1 Card In* 2:2 Card In 3:3 Card In 4:4 Card In 5:5 Line");
  // A stereo channel gets pairs as well, listed after the single inputs of the same name. A pair's
  // id is 32768 plus the number of its first input: 32768 + 3 = 32771 for 3/4. "Line" has no
  // second input of its name and so no pair.
  ColumnMenu stereo;
  ASSERT_TRUE(input.BuildMenu(AudioTrack(0, 0, 1), stereo));
  EXPECT_EQ(Listing(stereo.items),
            "1:1 Card In 2:2 Card In 3:3 Card In 4:4 Card In 32769:1/2 Card In 32771:3/4 Card In* 5:5 Line");
  ColumnMenu none;
  EXPECT_FALSE(input.BuildMenu(AudioTrack(0, 0, 2), none));
}

TEST(AudioInputLogic, ChoicesGoToTheAudioInputObjectAndLeaveTheTrack) {
  AudioSong audio;
  AudioInputLogic input;
  AudioModeLogic mode;
  audio.Attach(input);
  audio.Attach(mode);
  // Choose returns false throughout this test because the track info stays as it was; the effect
  // shows up in the properties recorded by the services.
  SongTrackInfo stereo = AudioTrack(0, 0, 1);
  const SongTrackInfo before = stereo;
  EXPECT_FALSE(input.Choose(stereo, 1 | kStereoPairItem, {}));
  EXPECT_FALSE(input.Choose(stereo, 5, {}));
  EXPECT_FALSE(mode.Choose(stereo, 1, {}));
  EXPECT_EQ(stereo.channel, before.channel);
  using Set = FakeColumnServices::PropertySet;
  // The pair choice arrives as input 0 with a 2, addressed to channel 0 although the track is on
  // channel 1. Item 5 arrives as input 5 - 1 = 4 with a 1, on channel 1. The mode item 1 sets mode
  // 0 on channel 1. The vector also fixes the order and allows no further calls.
  EXPECT_EQ(audio.services.propertiesSet,
            (std::vector<Set>{{0, kAudioInputAssign, 0, 2}, {1, kAudioInputAssign, 4, 1}, {1, kAudioInputMode, 0, 4}}));
}

// Application services with tone maps and the application's own output ports.
class ToneMapServices final : public ColumnServices {
 public:
  // The name differs from the song's "Synth A" in case alone, so the choices below reach this port
  // only if names are matched without regard to case.
  ToneMapServices() {
    song::MidiPortSettings port;
    port.name = "SYNTH a";
    ports.AddPort(std::make_unique<song::CMidiPort>(port));
  }
  std::vector<ToneMapChoice> ToneMaps() const override { return maps; }
  song::CMidiPortMap* AppMidiOutputPorts() override { return &ports; }
  hostmidi::CToneMapList* SavedToneMaps() override { return &saved; }
  // Just counts. The song's own port settings therefore stay unchanged after a choice, and a test
  // has to look at `ports` and `saved` for the result.
  void RefreshSongPortMaps() override { ++refreshes; }

  // The middle map belongs to another group than its neighbours. Ids follow the place in this
  // vector plus 1, not the order in the menu, which is why "General" holds 1 and 3 and "Others"
  // holds 2.
  std::vector<ToneMapChoice> maps = {{"GM", "General", test::kSynthDevice},
                                     {"Mine", "", test::kOtherDevice},
                                     {"XG", "General", com::GuidLiteral("{0B5D2C11-3F4A-4E6B-8D21-5A7C9E0F1B25}")}};
  song::CMidiPortMap ports;
  hostmidi::CToneMapList saved;
  int refreshes = 0;
};

TEST(ToneMapLogic, ShowsAndListsTheMapsByGroup) {
  ColumnSong song(false);
  song.AllChannelsOn(test::kSynthDevice);
  // One channel that differs is enough to leave a track on all channels without a text; the value
  // is set back further down to show the opposite case.
  song.Port().channelToneMap[3] = test::kOtherDevice;
  ToneMapServices services;
  ToneMapLogic logic;
  logic.SetSong(song.doc.get());
  logic.SetServices(&services);
  EXPECT_EQ(logic.GetText(MidiTrack(0, 0, 0)), "GM");
  EXPECT_EQ(logic.GetText(MidiTrack(0, 0, 3)), "Mine");
  EXPECT_EQ(logic.GetText(MidiTrack(0, 0, -1)), "") << "the channels differ";
  ColumnMenu menu;
  ASSERT_TRUE(logic.BuildMenu(MidiTrack(0, 0, 3), menu));
  // The check mark appears twice, on the current map and on the submenu that holds it, so the user
  // can find it from the top level.
  EXPECT_EQ(Listing(menu.items), "General[1:GM 3:XG] Others*[2:Mine*] 65535:---");
  song.Port().channelToneMap[3] = test::kSynthDevice;
  EXPECT_EQ(logic.GetText(MidiTrack(0, 0, -1)), "GM") << "all channels alike";
}

TEST(ToneMapLogic, ChoosingStoresTheMapInTheApplicationsPortAndRefreshesTheSongs) {
  ColumnSong song(false);
  ToneMapServices services;
  ToneMapLogic logic;
  logic.SetSong(song.doc.get());
  logic.SetServices(&services);
  SongTrackInfo info = MidiTrack(0, 0, 5);
  // Item 3 is maps[2]. The result is false because the map belongs to the port and not to the
  // track info, so the track has nothing to store.
  EXPECT_FALSE(logic.Choose(info, 3, {}));
  const song::MidiPortSettings& app = services.ports.Ports().at(1)->Settings();
  EXPECT_EQ(app.channelToneMap[5], services.maps[2].id);
  // A choice for channel 5 must leave its neighbours alone.
  EXPECT_EQ(app.channelToneMap[4], GUID{});
  // `saved` started empty, so the choice had to add an entry as well as fill in channel 5. The
  // port and the saved list must agree on the map.
  ASSERT_EQ(services.saved.Entries().size(), 1u) << "a saved entry made for the port";
  GUID saved{};
  ASSERT_TRUE(services.saved.Entries()[0].GetChannelClsid(5, saved));
  EXPECT_EQ(saved, services.maps[2].id);
  EXPECT_EQ(services.refreshes, 1);
  // Channel -1 spreads one choice over all the port's channels, including channel 5, which held
  // another map until now.
  SongTrackInfo all = MidiTrack(0, 0, -1);
  EXPECT_FALSE(logic.Choose(all, 2, {}));
  for (const GUID& channel : app.channelToneMap) EXPECT_EQ(channel, test::kOtherDevice);
  EXPECT_FALSE(logic.Choose(all, kNoToneMapItem, {}));
  EXPECT_EQ(app.channelToneMap[0], GUID{});
  // One refresh for each of the three choices; taking the map away counts like setting one.
  EXPECT_EQ(services.refreshes, 3);
  SongTrackInfo elsewhere = MidiTrack(0, 0, 0);
  // The song has no port 9, so there is no name with which to find an application port.
  elsewhere.port = 9;
  ColumnMenu none;
  EXPECT_FALSE(logic.BuildMenu(elsewhere, none)) << "no port of that name";
}

TEST(PluginSlotLogic, WithoutACurrentTracksManagerItOffersNothing) {
  // No track is made or made current here, so the logic finds no plug-in manager. Text, menu,
  // choice and edit each have to cope with that by themselves, since the calls do not depend on a
  // menu having been built.
  ColumnSong song(false);
  PluginSlotLogic slot(2);
  slot.SetSong(song.doc.get());
  SongTrackInfo info = MidiTrack(kShowNotes);
  EXPECT_EQ(slot.GetText(info), "");
  ColumnMenu menu;
  EXPECT_FALSE(slot.BuildMenu(info, menu));
  EXPECT_FALSE(slot.Choose(info, 1, {})) << "Off for an empty slot changes nothing";
  EditStart start;
  EXPECT_FALSE(slot.StartEdit(info, start));
}

} // namespace
} // namespace views
