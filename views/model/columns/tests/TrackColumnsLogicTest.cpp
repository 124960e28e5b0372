// The texts, menus, choices, edits and copies of the "Port", "Ch", "Type", "Trans" and
// "Offset" columns.
#include "song/CVelmoDoc.h"
#include "views/model/columns/ChannelLogic.h"
#include "views/model/columns/NumberEditLogic.h"
#include "views/model/columns/PortLogic.h"
#include "views/model/columns/TrackInfoFields.h"
#include "views/model/columns/TypeLogic.h"
#include "views/model/columns/tests/FakeColumnServices.h"
#include "views/model/columns/tests/MenuListing.h"

#include <gtest/gtest.h>

#include <limits>

namespace views {
namespace {

using song::SongTrackInfo;
using test::FakeColumnServices;
using test::Listing;

SongTrackInfo Track(std::int32_t kind, std::int32_t port, std::int32_t channel) {
  SongTrackInfo info;
  info.kind = kind;
  info.port = port;
  info.channel = channel;
  return info;
}

// With `named` false the port stays in the map under its id but is neither present nor open, and
// the port column treats it like an unknown one.
song::MidiPortSettings Port(std::uint32_t type, const char* name, std::int32_t device, bool named = true) {
  song::MidiPortSettings settings;
  settings.type = type;
  settings.name = name;
  settings.deviceIndex = device;
  settings.present = named ? 1 : 0;
  settings.open = named ? 1 : 0;
  return settings;
}

// A song whose MIDI output ports are, by id: 1 "Synth A" (device 5), 2 "Synth B" (device 3),
// 3 "Virtual" (type 2), 4 "Gone" (not present).
struct PortSong {
  // The document gets no song services. Ports() is a static function over a static map, so it can
  // be used here before the members are built, and the map outlives the document.
  PortSong() : doc(nullptr, &Ports()) {}
  /// Gives `logic` the song and the services.
  void Attach(ColumnLogic& logic) {
    logic.SetSong(&doc);
    logic.SetServices(&services);
  }
  // Built once and shared by all PortSongs, hence const. The ids 1 to 4 come from the order of the
  // AddPort calls, so reordering them would change the ids the tests expect.
  static const song::CMidiPortMap& Ports() {
    static const song::CMidiPortMap map = [] {
      song::CMidiPortMap ports;
      ports.AddPort(std::make_unique<song::CMidiPort>(Port(song::kPortTypeDevice, "Synth A", 5)));
      ports.AddPort(std::make_unique<song::CMidiPort>(Port(song::kPortTypeDevice, "Synth B", 3)));
      ports.AddPort(std::make_unique<song::CMidiPort>(Port(song::kPortTypeVirtual, "Virtual", 0)));
      ports.AddPort(std::make_unique<song::CMidiPort>(Port(song::kPortTypeDevice, "Gone", 7, false)));
      return ports;
    }();
    return map;
  }
  song::CVelmoDoc doc;
  FakeColumnServices services;
};

// Describes device 2, so an audio track is on the song's device when its port is 2. `inputFlags`
// has one entry for each input, and its length is the number of inputs.
SongAudioSetup AudioDevice(std::uint32_t mode, std::vector<std::uint32_t> inputFlags) {
  SongAudioSetup setup;
  setup.deviceIndex = 2;
  setup.deviceName = "Card";
  setup.channelMode = mode;
  setup.inputFlags = std::move(inputFlags);
  return setup;
}

TEST(PortLogic, ShowsNamedPortsAndTheAudioDeviceElseDashes) {
  PortSong song;
  song.services.audio = AudioDevice(1, {0, 0});
  PortLogic logic;
  song.Attach(logic);
  // Port 4 is in the map but not present, and audio port 1 is not the device's index 2; both end
  // in the same dashes as an id that does not exist.
  struct Case {
    const char* name;
    SongTrackInfo info;
    const char* text;
  } cases[] = {
      {"named port", Track(song::kTrackKindMidi, 2, 0), "Synth B"},
      {"unknown port", Track(song::kTrackKindMidi, 9, 0), "----"},
      {"port without its names", Track(song::kTrackKindMidi, 4, 0), "----"},
      {"the audio device", Track(song::kTrackKindAudio, 2, 0), "Card"},
      {"another audio device", Track(song::kTrackKindAudio, 1, 0), "----"},
      {"no kind", Track(0, 1, 0), "----"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(logic.GetText(c.info), c.text);
  }
  // Without a song or services the text falls back to dashes instead of failing.
  PortLogic songless;
  EXPECT_EQ(songless.GetText(Track(song::kTrackKindMidi, 1, 0)), "----");
}

TEST(PortLogic, MenuListsDevicePortsInTheApplicationsOrderThenTheOthers) {
  PortSong song;
  // Device 5 gets place 1 and device 3 place 0, so "Synth B" (device 3) comes before "Synth A"
  // although its id is higher. "Virtual" follows the device ports, and "Gone" is not listed
  // because it is not present.
  song.services.portOrder = {{5, 1}, {3, 0}};
  PortLogic logic;
  song.Attach(logic);
  SongTrackInfo info = Track(song::kTrackKindMidi, 1, 0);
  ColumnMenu menu;
  ASSERT_TRUE(logic.BuildMenu(info, menu));
  EXPECT_EQ(Listing(menu.items), "2:Synth B 1:Synth A* 3:Virtual 65535:---");
  EXPECT_TRUE(logic.Choose(info, 3, {}));
  EXPECT_EQ(info.port, 3);
  // For a MIDI track "no port" is stored as 0; an audio track uses -1.
  EXPECT_TRUE(logic.Choose(info, kNoPortItem, {}));
  EXPECT_EQ(info.port, 0);

  PortLogic songless;
  ColumnMenu none;
  EXPECT_FALSE(songless.BuildMenu(info, none)) << "no port map, no menu";
}

TEST(PortLogic, AudioMenuOffersTheDeviceAndCopiesOnlyWithinAKind) {
  PortSong song;
  song.services.audio = AudioDevice(1, {0, 0});
  PortLogic logic;
  song.Attach(logic);
  // Port -1 is no device, so nothing in the menu is checked.
  SongTrackInfo audio = Track(song::kTrackKindAudio, -1, 0);
  ColumnMenu menu;
  ASSERT_TRUE(logic.BuildMenu(audio, menu));
  // The id is the device index plus 1: device 2 is offered as 3, and choosing 3 stores 2 again.
  EXPECT_EQ(Listing(menu.items), "3:Card 65535:---");
  EXPECT_TRUE(logic.Choose(audio, 3, {}));
  EXPECT_EQ(audio.port, 2);
  SongTrackInfo midi = Track(song::kTrackKindMidi, 1, 0);
  // The two kinds use the port number differently: copied over, device 2 would turn into MIDI port
  // 2, "Synth B".
  logic.CopyValue(audio, midi);
  EXPECT_EQ(midi.port, 1) << "an audio device is no MIDI port";
  SongTrackInfo other = Track(song::kTrackKindAudio, -1, 0);
  logic.CopyValue(audio, other);
  EXPECT_EQ(other.port, 2);
  EXPECT_TRUE(logic.Choose(audio, kNoPortItem, {}));
  EXPECT_EQ(audio.port, -1);
}

TEST(ChannelLogic, MidiChannelsAndAll) {
  ChannelLogic logic;
  SongTrackInfo info = Track(song::kTrackKindMidi, 1, -1);
  EXPECT_EQ(logic.GetText(info), "All");
  ColumnMenu menu;
  ASSERT_TRUE(logic.BuildMenu(info, menu));
  // Sixteen channels and "All". Ids count from 1 and the stored channel from 0, so 16 stores 15,
  // while 17 does not store 16 but the special value -1.
  ASSERT_EQ(menu.items.size(), 17u);
  EXPECT_EQ(Listing({menu.items.front()}), "1:1");
  EXPECT_EQ(Listing({menu.items.back()}), "17:All*");
  EXPECT_TRUE(logic.Choose(info, 16, {}));
  EXPECT_EQ(info.channel, 15);
  EXPECT_EQ(logic.GetText(info), "16");
  EXPECT_TRUE(logic.Choose(info, 17, {}));
  EXPECT_EQ(info.channel, -1);
}

TEST(ChannelLogic, AudioInputsByTheDevicesChannelMode) {
  PortSong song;
  // Inputs flagged 2 are offered as pairs, the others singly. In a pair both channels show the
  // same text: channel 3 goes back to the pair's first input 2, shown as "3+4" with the id 32768 +
  // 3 = 32771. In the last case channel 2 exceeds the two inputs, so the text is empty and nothing
  // is checked, but the menu still offers what exists.
  struct Case {
    const char* name;
    std::uint32_t mode;
    std::vector<std::uint32_t> flags;
    std::int32_t channel;
    const char* text;
    const char* menu;
  } cases[] = {
      {"mono inputs", 1, {0, 0, 0}, 1, "2", "1:1 2:2* 3:3"},
      {"pairs only", 2, {2, 2, 2, 2}, 3, "3+4", "32769:1+2 32771:3+4*"},
      {"even input of a pair", 2, {2, 2, 2, 2}, 2, "3+4", "32769:1+2 32771:3+4*"},
      {"mono then pairs", 3, {0, 0, 2, 2}, 0, "1", "1:1* 2:2 32771:3+4"},
      {"beyond the inputs", 1, {0, 0}, 2, "", "1:1 2:2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    song.services.audio = AudioDevice(c.mode, c.flags);
    ChannelLogic logic;
    song.Attach(logic);
    SongTrackInfo info = Track(song::kTrackKindAudio, 2, c.channel);
    EXPECT_EQ(logic.GetText(info), c.text);
    ColumnMenu menu;
    ASSERT_TRUE(logic.BuildMenu(info, menu));
    EXPECT_EQ(Listing(menu.items), c.menu);
    // Port 1 is not device 2, so the setup's inputs must not be used for this track.
    EXPECT_EQ(logic.GetText(Track(song::kTrackKindAudio, 1, 0)), "") << "not on the song's device";
  }
}

TEST(ChannelLogic, ChoosingAnAudioInputStoresItsMode) {
  PortSong song;
  song.services.audio = AudioDevice(3, {0, 0, 2, 2});
  ChannelLogic logic;
  song.Attach(logic);
  SongTrackInfo info = Track(song::kTrackKindAudio, 2, 0);
  // The pair bit is taken off and 3 - 1 = 2 becomes the channel. Unlike in AudioInputLogic, the
  // track itself changes here, so the result is true.
  EXPECT_TRUE(logic.Choose(info, 3 | kStereoPairItem, {}));
  EXPECT_EQ(info.channel, 2);
  EXPECT_TRUE(logic.Choose(info, 2, {}));
  EXPECT_EQ(info.channel, 1);
  using Set = FakeColumnServices::PropertySet;
  // Each choice also sets the mode of the new channel, not of the one left: 1 for the pair on
  // channel 2, then 0 for the single input on channel 1.
  EXPECT_EQ(song.services.propertiesSet, (std::vector<Set>{{2, kAudioInputMode, 1, 4}, {1, kAudioInputMode, 0, 4}}));
}

TEST(TypeLogic, FolderIsOfferedOutsideFoldersAndCopiesTheNewFolderNumber) {
  TypeLogic logic;
  SongTrackInfo info = Track(song::kTrackKindMidi, 1, 0);
  ColumnMenu menu;
  ASSERT_TRUE(logic.BuildMenu(info, menu));
  EXPECT_EQ(Listing(menu.items), "2:MIDI* 4:Audio 65535:Folder");
  // The click brings the free folder number, 3, which the logic stores in the track. The kind
  // stays MIDI, because a folder is a place for the track and not a kind.
  ASSERT_TRUE(logic.Choose(info, kFolderItem, ColumnClick{3}));
  EXPECT_EQ(song::TrackFolderNumber(info), 3);
  EXPECT_EQ(info.kind, song::kTrackKindMidi);
  SongTrackInfo other = Track(song::kTrackKindAudio, 1, 0);
  // CopyValue depends on the last choice made with the same logic object: after "Folder" it copies
  // the folder number and leaves the kind alone. Using a new object for the copy would lose that.
  logic.CopyValue(info, other);
  EXPECT_EQ(song::TrackFolderNumber(other), 3) << "a band goes into the one new folder";
  EXPECT_EQ(other.kind, song::kTrackKindAudio);

  SongTrackInfo bandTrack = Track(song::kTrackKindMidi, 1, 0);
  song::SetTrackFolderNumber(bandTrack, 2);
  // A separate logic, so that the successful folder choice above has no influence on this case.
  TypeLogic noNumber;
  ColumnMenu offered;
  ASSERT_TRUE(noNumber.BuildMenu(Track(song::kTrackKindMidi, 1, 0), offered));
  SongTrackInfo clicked = Track(song::kTrackKindMidi, 1, 0);
  EXPECT_FALSE(noNumber.Choose(clicked, kFolderItem, ColumnClick{0})) << "no free folder number";
  // The refused choice must not be copied either: `clicked` is in folder 0, and copying that would
  // take bandTrack out of folder 2.
  noNumber.CopyValue(clicked, bandTrack);
  EXPECT_EQ(song::TrackFolderNumber(bandTrack), 2) << "a band's tracks stay in their folders";

  // `info` has been in folder 3 since the first choice, so it serves as the track inside a folder.
  ColumnMenu inFolder;
  ASSERT_TRUE(logic.BuildMenu(info, inFolder));
  EXPECT_EQ(Listing(inFolder.items), "2:MIDI* 4:Audio") << "no Folder for a track in a folder";
  ASSERT_TRUE(logic.Choose(info, song::kTrackKindAudio, {}));
  EXPECT_EQ(logic.GetText(info), "Audio");
  SongTrackInfo third = Track(song::kTrackKindMidi, 1, 0);
  logic.CopyValue(info, third);
  EXPECT_EQ(third.kind, song::kTrackKindAudio) << "after a kind, the kind is copied";
  // `info` is still in folder 3, yet the target stays in 0: a copy passes on either the folder or
  // the kind, not both.
  EXPECT_EQ(song::TrackFolderNumber(third), 0);
}

TEST(TransposeLogic, TypedTextAndSpinTexts) {
  TransposeLogic logic;
  // "off" is recognised in any case and leaves the value 5 in place, so the former transposition
  // is not lost. Numbers are limited to -36 to 36: 40 gives 36 and -50 gives -36. A number too
  // long for an integer also ends at the limit and does not wrap.
  struct Case {
    const char* typed;
    std::int32_t enabled;
    std::int32_t value;
    const char* shown;
  } cases[] = {
      {"off", 0, 5, "Off"}, {"OFF", 0, 5, "Off"}, {"oFf", 0, 5, "Off"}, {"40", 1, 36, "36"},
      {"-50", 1, -36, "-36"}, {"-7", 1, -7, "-7"}, {"99999999999999999999", 1, 36, "36"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    SongTrackInfo info;
    info.transpose = 5;
    logic.CommitEdit(info, c.typed);
    EXPECT_EQ(info.transposeEnabled, c.enabled);
    EXPECT_EQ(info.transpose, c.value);
    EXPECT_EQ(logic.GetText(info), c.shown);
  }
  // The spin has one position below the lowest value, -37, which stands for "Off". Above the range
  // there is no such position, so 37 is limited to 36.
  EXPECT_EQ(logic.SpinText(-37), "Off");
  EXPECT_EQ(logic.SpinText(-36), "-36");
  EXPECT_EQ(logic.SpinText(37), "36");

  SongTrackInfo off;
  off.transposeEnabled = 0;
  EditStart start;
  ASSERT_TRUE(logic.StartEdit(off, start));
  EXPECT_EQ(start.text, "Off");
  EXPECT_TRUE(start.spin);
  EXPECT_EQ(start.spinMin, -37);
  EXPECT_EQ(start.spinMax, 36);
  // The position follows the enabled flag and not the stored value, so the spin starts where its
  // text reads "Off".
  EXPECT_EQ(start.spinPos, -37);
}

TEST(OffsetLogic, TypedMillisecondsAreStoredUnclampedAndSaturateAt32Bits) {
  OffsetLogic logic;
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  // One millisecond is stored as 10000 units: -1500 gives -15000000. The largest value that fits
  // is 214748, as 2147480000 is below 2147483647; 214749 would give 2147490000 and ends at kMax.
  // The multiplication must not overflow before that limit is applied. Text without a number gives
  // 0.
  struct Case {
    const char* typed;
    std::int32_t stored;
  } cases[] = {
      {"-1500", -15000000},        {"12", 120000},      {"214748", 2147480000}, {"214749", kMax},
      {"-214749", kMin},           {"99999999999999", kMax}, {"-99999999999999999999", kMin}, {"x", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    SongTrackInfo info;
    logic.CommitEdit(info, c.typed);
    EXPECT_EQ(TrackOffset(info), c.stored);
  }
  SongTrackInfo info;
  // Set directly in stored units, so the text check covers the way back: -15000000 / 10000 =
  // -1500.
  SetTrackOffset(info, -15000000);
  EXPECT_EQ(logic.GetText(info), "-1500");
  EditStart start;
  ASSERT_TRUE(logic.StartEdit(info, start));
  // The spin covers one second either way, which is narrower than what may be typed. The position
  // is therefore passed on as -1500, outside the range, and the stored offset is not cut down to
  // fit the control.
  EXPECT_EQ(start.spinMin, -1000);
  EXPECT_EQ(start.spinMax, 1000);
  EXPECT_EQ(start.spinPos, -1500) << "the spin clamps it";
  SongTrackInfo to;
  logic.CopyValue(info, to);
  // The copy keeps the full offset, including the part beyond the spin's range.
  EXPECT_EQ(TrackOffset(to), -15000000);
}

} // namespace
} // namespace views
