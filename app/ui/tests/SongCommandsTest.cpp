// The frame's song commands: Insert Track's channels, the recording bar's cycles, location
// Forward and Rewind, the views' commands, the audio mode, the audio engine's messages and the
// load display.
#include "app/settings/AppSettings.h"
#include "app/ui/AllNotesOff.h"
#include "app/ui/AudioModeCommands.h"
#include "app/ui/CommandDispatcher.h"
#include "app/ui/FrameSongState.h"
#include "app/ui/LoadDisplay.h"
#include "app/ui/SongEditCommands.h"
#include "app/ui/ViewCommands.h"
#include "engine/midi/SongRuntime.h"
#include "song/CVelmoDoc.h"
#include "song/tests/FakeCoreMain.h"

#include "app/ui/tests/FakeTrackViews.h"
#include "app/ui/tests/TestApp.h"

#include <gtest/gtest.h>

#include <map>

namespace app {
namespace {

using testing::App;
using testing::FakeViews;

// The next track takes the channel after the current one, wrapping at 16 for MIDI tracks and at
// `audioChannels` for audio tracks. Each case checks one edge of that rule, while index and name
// must follow the same rule whatever the kind.
TEST(SongEditCommands, InsertTrackAdvancesTheChannel) {
  struct Case {
    std::int32_t kind, channel, audioChannels, want;
  };
  // Columns are kind, current channel, number of audio channels and expected channel. MIDI channel
  // 15 wraps to 0, and -1 stays -1 instead of becoming 0. With two audio channels, 1 wraps to 0;
  // with none, the result is 0, so a zero count must not end up as a divisor.
  const Case cases[] = {
      {song::kTrackKindMidi, 15, 0, 0},  {song::kTrackKindMidi, -1, 0, -1},
      {song::kTrackKindMidi, 3, 0, 4},   {song::kTrackKindAudio, 1, 2, 0},
      {song::kTrackKindAudio, 0, 2, 1},  {song::kTrackKindAudio, 0, 0, 0},
      {0, 7, 0, 7},  // a track that never received a block keeps its channel
  };
  for (const Case c : cases) {
    SCOPED_TRACE(::testing::Message() << c.kind << " " << c.channel);
    song::SongTrackInfo current;
    current.kind = c.kind;
    current.channel = c.channel;
    current.index = 5;
    // The name is carried over unchanged, unlike the index, which goes from 5 to 6.
    current.name = "Lead";
    const song::SongTrackInfo next = NextTrackInfo(&current, c.audioChannels);
    EXPECT_EQ(next.channel, c.want);
    EXPECT_EQ(next.index, 6);
    EXPECT_EQ(next.name, "Lead");
  }
  // Without a current track there is nothing to continue from: the index starts at 1 and the
  // channel keeps the default of a new SongTrackInfo, even though two audio channels exist.
  const song::SongTrackInfo fresh = NextTrackInfo(nullptr, 2);
  EXPECT_EQ(fresh.index, 1);
  EXPECT_EQ(fresh.channel, song::SongTrackInfo{}.channel);
}

// Insert is command 32807 and delete is 32808. Both work on the document's current track, so the
// second command removes exactly what the first one added.
TEST(SongEditCommands, InsertTrackMakesTheNewTrackCurrentAndDeleteTrackRemovesIt) {
  song::CVelmoDoc doc;
  CommandDispatcher commands;
  // The document is fetched through a callback. The record settings are null and the last two
  // entries empty, because neither insert nor delete needs them here.
  InstallSongEditCommands(commands, {[&] { return &doc; }, nullptr, [] { return false; }, {}, {}});
  const std::size_t tracks = doc.GetTrackCount();
  EXPECT_FALSE(commands.State(32808).enabled) << "no current track";
  doc.SetCurrentTrack(doc.FindTrackPosition(3));
  song::SongTrackInfo third;
  ASSERT_TRUE(doc.GetTrackInfo(doc.CurrentTrack(), third));
  ASSERT_EQ(third.kind, song::kTrackKindMidi);
  // A channel of 15 would wrap to 0 and break the `third.channel + 1` check below, so the test
  // first makes sure that the track it copies from is below that.
  ASSERT_LT(third.channel, 15);
  EXPECT_TRUE(commands.Dispatch(32807));
  EXPECT_EQ(doc.GetTrackCount(), tracks + 1);
  song::SongTrackInfo inserted;
  // Reading through CurrentTrack() proves that the insert moved the current track to the new one;
  // the old current track would still show the unincremented channel.
  ASSERT_TRUE(doc.GetTrackInfo(doc.CurrentTrack(), inserted));
  EXPECT_EQ(inserted.channel, third.channel + 1);
  std::string undo;
  EXPECT_TRUE(doc.GetUndoName(undo));
  EXPECT_EQ(undo, "Insert Track");
  EXPECT_TRUE(commands.Dispatch(32808));
  // The count is back at its starting value, so one dispatch removes one track.
  EXPECT_EQ(doc.GetTrackCount(), tracks);
}

// Command 33114 asks the colour callback and writes the answer to the selection. Two adjacent
// blocks on one track, only one of them selected, show that the selection and not the track
// decides what is coloured.
TEST(SongEditCommands, BlockColorColoursEverySelectedBlock) {
  song::CVelmoDoc doc;
  // Stands in for the user's answer in the colour dialog: no value means cancelled. The callback
  // captures it by reference, so changing it later changes the next answer.
  std::optional<std::uint32_t> chosen;
  CommandDispatcher commands;
  InstallSongEditCommands(commands, {[&] { return &doc; }, nullptr, [] { return false; },
                                     [&](std::uint32_t) { return chosen; }, {}});
  // The blocks are inserted inside an open undo step, which is closed before the command under
  // test runs.
  ASSERT_TRUE(doc.BeginUndo("Setup"));
  song::SongBlockInfo info;
  info.end = 3840;
  const song::Position track = doc.FindTrackPosition(2);
  const song::Position first = doc.InsertBlock(track, info, true, 0);
  // The second block starts at 3840, exactly where the first one ends, so the two touch without
  // overlapping.
  info.start = 3840;
  info.end = 7680;
  const song::Position second = doc.InsertBlock(track, info, true, 0);
  doc.EndUndo(true);
  doc.SelectBlock(track, first);
  commands.Dispatch(33114);  // cancelled
  song::SongBlockInfo read;
  ASSERT_TRUE(doc.GetBlockInfo(track, first, read));
  // A cancelled choice must leave the block at the default colour instead of writing some fallback
  // value.
  EXPECT_EQ(read.colour, song::SongBlockInfo{}.colour);
  chosen = 0x0000FF;
  commands.Dispatch(33114);
  ASSERT_TRUE(doc.GetBlockInfo(track, first, read));
  EXPECT_EQ(read.colour, 0x0000FFu);
  ASSERT_TRUE(doc.GetBlockInfo(track, second, read));
  EXPECT_NE(read.colour, 0x0000FFu) << "not selected";
}

/// The event types (with their first data byte) left in a block.
std::vector<std::pair<std::uint32_t, int>> EventsOf(song::CVelmoDoc& doc, song::Position track, song::Position block) {
  std::vector<std::pair<std::uint32_t, int>> events;
  for (std::size_t i = 0; i < doc.GetEventCount(track, block); ++i) {
    song::SongEventData data;
    // The events are reached by index and each index is turned into a position first, so the
    // result lists them in the block's own order.
    doc.GetEventData(track, block, doc.FindEventPosition(track, block, static_cast<std::int32_t>(i)), data, false);
    events.emplace_back(data.type, data.data[0]);
  }
  return events;
}

// Command 33329 removes from the selected block just the events that the track's parameter lane
// displays. Each case starts from a fresh document with the same three events, so `left` is that
// list minus what the lane shows.
TEST(SongEditCommands, DeleteEventOfDisplayedParameterDeletesWhatTheLaneShows) {
  struct Case {
    std::uint32_t laneMask;
    std::vector<std::pair<std::uint32_t, int>> left;
  };
  const Case cases[] = {
      {0x100, {{MPCNTRL_CHNG, 10}, {MPPITCH_BEND, 0}}},                     // controller 7
      {0x800, {{MPCNTRL_CHNG, 7}, {MPCNTRL_CHNG, 10}}},                     // pitch bend
      {0x040, {{MPCNTRL_CHNG, 7}, {MPCNTRL_CHNG, 10}, {MPPITCH_BEND, 0}}},  // neither
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.laneMask);
    song::CVelmoDoc doc;
    CommandDispatcher commands;
    InstallSongEditCommands(commands, {[&] { return &doc; }, nullptr, [] { return false; }, {}, {}});
    const song::Position track = doc.FindTrackPosition(2);
    song::SongTrackInfo info;
    ASSERT_TRUE(doc.GetTrackInfo(track, info));
    info.paramViewMask = c.laneMask;
    // For the controller lane (0x100) this byte names the controller shown. With 7 here,
    // controller 7 is deleted and controller 10 stays, although both have the type MPCNTRL_CHNG.
    // The pitch bend lane deletes by type, whatever this byte holds.
    info.paramBytes[0] = 7;
    doc.SetTrackInfo(track, info, true);
    ASSERT_TRUE(doc.BeginUndo("Setup"));
    song::SongBlockInfo block;
    block.end = 3840;
    const song::Position b = doc.InsertBlock(track, block, true, 0);
    for (const auto& [type, first] : std::vector<std::pair<std::uint32_t, int>>{
             {MPCNTRL_CHNG, 7}, {MPCNTRL_CHNG, 10}, {MPPITCH_BEND, 0}}) {
      song::SongEventData event;
      event.type = type;
      event.data[0] = static_cast<std::uint8_t>(first);
      // The count before each insert is 0, 1 and 2, giving the times 0, 10 and 20. Distinct times
      // keep the block's order equal to the insertion order, which the comparison with `left`
      // relies on.
      event.time = static_cast<std::int32_t>(doc.GetEventCount(track, b)) * 10;
      ASSERT_NE(doc.InsertEvent(track, b, event, true, 0), nullptr);
    }
    doc.EndUndo(true);
    // Inserting a block does not select it, so the command is still disabled at this point.
    EXPECT_FALSE(commands.State(33329).enabled) << "nothing selected";
    doc.SelectBlock(track, b);
    EXPECT_TRUE(commands.State(33329).enabled);
    commands.Dispatch(33329);
    EXPECT_EQ(EventsOf(doc, track, b), c.left);
  }
}

TEST(SongEditCommands, RecordModeAndTypeCycleOnlyWithARecordingBar) {
  struct Case {
    std::uint32_t from, mode, type;
  };
  // The mode flips between 0 and 1, while the type runs 0, 1, 2 and back to 0. Values outside
  // those ranges, such as 7 or 0xFFFFFFFF, fall back to 0 instead of being counted on.
  for (const Case c : {Case{0, 1, 1}, Case{1, 0, 2}, Case{2, 0, 0}, Case{7, 0, 0},
                       Case{0xFFFFFFFF, 0, 0}}) {
    SCOPED_TRACE(c.from);
    EXPECT_EQ(NextRecordMode(c.from), c.mode);
    EXPECT_EQ(NextRecordType(c.from), c.type);
  }
  song::CVelmoDoc doc;
  RecordPlaySettings app;
  bool bar = false;
  CommandDispatcher commands;
  // `bar` is captured by reference and asked when a command is dispatched, so the recording bar
  // can appear after the commands were installed.
  InstallSongEditCommands(commands, {[&] { return &doc; }, &app, [&] { return bar; }, {}, {}});
  commands.Dispatch(50040);
  EXPECT_EQ(doc.Player().record.mode, 0u) << "no recording bar: nothing";
  bar = true;
  commands.Dispatch(50040);
  commands.Dispatch(50041);
  EXPECT_EQ(doc.Player().record.mode, 1u);
  EXPECT_EQ(doc.Player().record.type, 1u);
  // The new values go to the application's settings as well as to the song's player; the two must
  // stay equal.
  EXPECT_EQ(app.mode, 1u);
  EXPECT_EQ(app.type, 1u);
}


// A step is added or subtracted and snapped, and the result is held at a bar line it would
// otherwise cross. For example, 3000 + 960 = 3960 lies past the bar line at 3840, so the target is
// 3840. Going back, 4000 - 960 = 3040 lies before that bar line, so the target is 3840 again.
TEST(ViewCommands, LocationForwardAndRewindStepByTheGridAndStopAtBarLines) {
  song::CVelmoDoc doc;  // 4/4: a measure is 3840 ticks
  struct Case {
    std::int32_t from;
    bool forward;
    std::int32_t step;
    bool singleTicks;
    std::int32_t to;
  };
  const Case cases[] = {
      {3000, true, 960, false, 3840},   // the snapped step falls into measure 2: its bar line
      {960, true, 960, false, 1920},    // within the measure
      {3840, true, 960, false, 4800},   // from a bar line the step is kept
      {4000, false, 960, false, 3840},  // back into the measure's own bar line
      {5000, false, 960, false, 3840},  // 4040 snapped to 3840, the same measure
      {3840, false, 960, false, 2880},  // from a bar line into the measure before
      {500, false, 960, false, 0},      // never below 0
      {0, false, 960, true, 0},
      {3839, true, 960, true, 3840},    // one tick, onto the bar line
  };
  for (const Case c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << (c.forward ? " forward" : " rewind"));
    FakeViews views;
    // The fake's snapping step must match the grid: in single-tick cases it is 1, although
    // `c.step` still says 960. That is why 3839 forward gives 3840 by one tick.
    views.step = c.singleTicks ? 1 : c.step;
    const LocationGrid grid{c.step, c.singleTicks, [&](std::int32_t tick) { return views.SnapToGrid(tick); }};
    EXPECT_EQ(LocationTarget(doc, c.from, c.forward, grid), c.to);
  }
}

TEST(ViewCommands, TheViewsCommandsAreDisabledUntilTheViewsExist) {
  song::CVelmoDoc doc;
  FakeViews views;
  views::ITrackViews* current = nullptr;
  CommandDispatcher commands;
  // The views are looked up through `current` at each query, so commands installed while it is
  // null start working once it is set, without being installed again.
  InstallViewCommands(commands, {[&] { return &doc; }, [&] { return current; }, [] { return true; }});
  for (const std::uint16_t command : {57635, 57634, 57637, 57632, 32809, 50050, 50053, 50002, 9000, 50035}) {
    SCOPED_TRACE(command);
    EXPECT_FALSE(commands.State(command).enabled);
    // Dispatch reports false for a disabled command, so a caller can tell that nothing was run.
    EXPECT_FALSE(commands.Dispatch(command));
  }
  current = &views;
  EXPECT_TRUE(commands.State(57634).enabled);
  EXPECT_TRUE(commands.State(32809).checked);
  commands.Dispatch(57634);
  commands.Dispatch(50051);
  // The view receives the command numbers themselves, in dispatch order.
  EXPECT_EQ(views.commands, (std::vector<std::uint16_t>{57634, 50051}));
}

// Bit 1 of the mode means audio is on, and command 32856 shows its check when that bit is clear.
// The checks are read from the mode through the context, so they follow a change made by any
// command.
TEST(AudioModeCommands, ChecksFollowTheModeAndNothingChangesWhilePlaying) {
  std::uint32_t mode = 1;
  bool playing = false;
  std::vector<std::uint32_t> toggles;
  const AudioModeContext context{[&] { return mode; }, [&](std::uint32_t bits) {
                                   toggles.push_back(bits);
                                   // Toggling flips the given bits, so a reset has to toggle bit 1
                                   // twice: the mode goes from 1 to 0 and back to 1.
                                   mode ^= bits;
                                 },
                                 [&] { return playing; }};
  CommandDispatcher commands;
  InstallAudioModeCommands(commands, context);
  EXPECT_FALSE(commands.State(32856).checked) << "audio is on";
  EXPECT_TRUE(commands.State(32854).checked) << "background playback: bit 4 clear";
  EXPECT_TRUE(commands.State(33462).enabled);
  commands.Dispatch(33462);
  EXPECT_EQ(toggles, (std::vector<std::uint32_t>{1, 1})) << "reset: off and on again";
  commands.Dispatch(32855);
  EXPECT_TRUE(commands.State(32855).checked);
  playing = true;
  // During playback the commands that would change the mode or restart the device are disabled.
  for (const std::uint16_t command : {32855, 32856, 33462}) EXPECT_FALSE(commands.State(command).enabled) << command;
  playing = false;
  commands.Dispatch(32856);
  EXPECT_TRUE(commands.State(32856).checked);
  EXPECT_FALSE(commands.State(33462).enabled) << "no reset with audio off";
  // Emptying the list leaves only what the direct ResetAudio call adds. That call bypasses the
  // dispatcher's enabled check, so ResetAudio must itself do nothing while audio is off; otherwise
  // its first toggle would switch audio on.
  toggles.clear();
  ResetAudio(context);
  EXPECT_TRUE(toggles.empty());
}

// HandleMessage turns each engine message into a call on the views or on a hook. The fakes count
// or record those calls, and the counters add up over the whole test, so later expectations
// include earlier messages.
TEST(FrameSongState, AudioEngineMessagesReachTheViewsAndTheDeviceEventsTheirHandlers) {
  App();
  song::CVelmoDoc doc;
  FrameSongState state([&] { return &doc; });
  FakeViews views;
  std::vector<std::string> calls;
  SongStateHooks hooks;
  hooks.views = [&] { return &views; };
  hooks.postCommand = [&](std::uint16_t command) { calls.push_back("post " + std::to_string(command)); };
  hooks.switchAudioOff = [&] { calls.push_back("audio off"); };
  hooks.resetAudio = [&] { calls.push_back("reset"); };
  hooks.showDeviceChanged = [&] { calls.push_back("box 3041"); };
  state.SetHooks(hooks);
  for (const std::uint32_t message : {kMsgInputsChanged, kMsgInputChanged, kMsgMixerSelected})
    EXPECT_TRUE(state.HandleMessage(message, 0, 3));
  // The three messages together refresh the main pane twice and the other panes once.
  EXPECT_EQ(views.mainPanes, 2);
  EXPECT_EQ(views.panes, 1);
  EXPECT_TRUE(state.HandleMessage(kMsgQueuedWork, 5, 0));
  // Type 1 switches audio off and type 2 resets it; 3 and 9 together add the device-changed box
  // and a second reset. The calls are compared as one list, so their order counts too.
  for (std::uintptr_t type : {1, 2, 3, 9}) EXPECT_TRUE(state.HandleMessage(kMsgAudioDeviceEvent, type, 0));
  EXPECT_EQ(calls, (std::vector<std::string>{"post 32775", "audio off", "reset", "box 3041", "reset"}));
  // For code 8 the last argument is a song position in ticks, which becomes the cursor.
  EXPECT_TRUE(state.HandleMessage(kMsgSongState, 8, 1920));
  EXPECT_EQ(views.cursor, 1920);
  EXPECT_TRUE(state.HandleMessage(kMsgSongState, 4, 0));
  EXPECT_TRUE(state.HandleMessage(kMsgSongState, 6, 0));
  EXPECT_EQ(views.blocks, 1);
  // This was 1 after the input messages, so codes 4 and 6 together add one pane refresh and one
  // block refresh.
  EXPECT_EQ(views.panes, 2);
  EXPECT_TRUE(state.HandleMessage(kMsgSongState, 7, 0));
  EXPECT_EQ(views.cleared, 1) << "playback ended";
}

/// Song neighbours that keep the messages the song shows.
struct MessageServices final : song::ISongServices {
  std::vector<std::uint32_t> shown;
  // Answers as if the user had pressed OK, so the test runs on without a message box.
  int ShowMessage(std::uint32_t id, std::uint32_t) override {
    shown.push_back(id);
    return song::kIdOk;
  }
};

TEST(FrameSongState, ADeviceThatDidNotOpenOrStartSwitchesAudioOffAndTellsTheUserWhy) {
  App();
  MessageServices services;
  song::CVelmoDoc doc(&services);
  FrameSongState state([&] { return &doc; });
  std::vector<std::string> calls;
  // Only the two audio hooks are set here. The message to the user goes through the song's
  // services and not through a hook.
  SongStateHooks hooks;
  hooks.switchAudioOff = [&] { calls.push_back("audio off"); };
  hooks.resetAudio = [&] { calls.push_back("reset"); };
  state.SetHooks(hooks);
  // What the audio engine posts when the device does not open or does not start.
  EXPECT_TRUE(state.HandleMessage(kMsgAudioDeviceEvent, 1, static_cast<std::intptr_t>(0x80000000u)));
  // No reset follows, only switching off.
  EXPECT_EQ(calls, (std::vector<std::string>{"audio off"}));
  EXPECT_EQ(services.shown, (std::vector<std::uint32_t>{3038})) << "Unable to use audio device";

  // An overload while the song plays stops it, says so and resets the device.
  calls.clear();
  services.shown.clear();
  // The overload has to arrive while the transport is playing, since stopping the song and the
  // message belong to that state.
  doc.SetTransportBits(song::kPlaying);
  EXPECT_TRUE(state.HandleMessage(kMsgAudioDeviceEvent, 2, 0x40000000));
  EXPECT_EQ(calls, (std::vector<std::string>{"reset"}));
  EXPECT_EQ(services.shown.size(), 1u);
}

/// Song neighbours that count what the recorder is handed.
struct RecorderServices final : song::ISongServices {
  // Separate counters show whether an event went to the wrong one of the two recorder entries.
  int inputs = 0, asyncInputs = 0;
  void RecorderInput(const tagMPEVENT&) override { ++inputs; }
  void RecorderAsyncInput(const tagMPEVENT&) override { ++asyncInputs; }
};

TEST(FrameSongState, QueuedInputReachesTheRecorderAndRecordReadyBitmapsTheTracks) {
  App();
  // The services, core and runtime are declared before the document that points to them, so they
  // are destroyed after it.
  RecorderServices services;
  song::testing::FakeCoreMain core;
  hostmidi::SongRuntime runtime;
  song::CVelmoDoc doc(&services);
  doc.SetRuntime(&runtime);
  doc.AttachCore(&core);
  FrameSongState state([&] { return &doc; });
  ASSERT_TRUE(doc.StartRecorder());
  tagMPEVENT played{};
  played.eStatus = MPNOTE_ON;
  // The same event goes into both queues; each is emptied by its own message code below.
  doc.QueueRecordEvent(played);
  doc.QueueAsyncEvent(played);
  EXPECT_TRUE(state.HandleMessage(kMsgQueuedWork, 0, 0));
  EXPECT_EQ(services.inputs, 1) << "code 0: the played event";
  EXPECT_TRUE(state.HandleMessage(kMsgQueuedWork, 1, 0));
  EXPECT_EQ(services.asyncInputs, 1) << "code 1: the plug-in's event";
  EXPECT_EQ(doc.RecordQueueCount(), 0u);

  // Code 6: an empty record-ready bitmap clears every track's record switch.
  const song::Position track = doc.FindTrackPosition(1);
  song::SongTrackInfo info = doc.GetTrack(track)->Info();
  // The record switch is set first so that clearing it can be seen.
  info.extWords[1] = 1;
  doc.SetTrackInfo(track, info, true);
  ASSERT_TRUE(doc.QueueRecordReady({}));
  EXPECT_TRUE(state.HandleMessage(kMsgQueuedWork, 6, 0));
  EXPECT_EQ(doc.GetTrack(track)->Info().extWords[1], 0u);
  // The recorder is stopped while the core is still attached, and only then is the core detached.
  doc.StopRecorder();
  doc.AttachCore(nullptr);
}

TEST(AllNotesOff, ControllerOneTwoThreeOnEveryChannelOfEachOpenDevicePort) {
  song::CMidiPortMap ports;
  const auto add = [&ports](const char* name, std::uint32_t open, std::int32_t deviceIndex) {
    song::MidiPortSettings settings;
    settings.name = name;
    settings.present = 1;
    settings.open = open;
    settings.deviceIndex = deviceIndex;
    ports.AddPort(std::make_unique<song::CMidiPort>(settings));
  };
  // The closed port sits between two open ones, so skipping it must not end the loop over the
  // ports.
  add("Open", 1, 3);
  add("Closed", 0, 4);
  add("Also open", 1, 5);
  song::ISongServices services;
  song::testing::FakeCoreMain core;
  hostmidi::SongRuntime runtime;
  song::CVelmoDoc doc(&services, &ports, &ports);
  doc.SetRuntime(&runtime);
  // The core exists but is not attached yet, so sending must return quietly instead of using a
  // null core.
  SendAllNoteOff(doc);
  EXPECT_TRUE(core.calls.empty()) << "without a core nothing is sent";
  doc.AttachCore(&core);
  CommandDispatcher commands;
  InstallAllNotesOffCommand(commands, [&doc] { return &doc; });
  ASSERT_TRUE(commands.Dispatch(33459));
  // Two open ports with 16 channels each make 32 messages; the closed port adds none.
  ASSERT_EQ(core.calls.size(), 32u);
  for (std::size_t i = 0; i < core.calls.size(); ++i) {
    SCOPED_TRACE(i);
    const core::CoreMidiEvent& sent = core.calls[i].event;
    // The messages go out port by port, addressed by device index and not by place in the map.
    // Message 17, for example, is the second one for device 5: status 0xB1, controller 123, value
    // 0.
    EXPECT_EQ(sent.port, i < 16 ? 3 : 5);
    EXPECT_EQ(sent.message, core::ShortMessage(static_cast<BYTE>(0xB0 | (i % 16)), 123, 0));
  }
  doc.AttachCore(nullptr);
}

TEST(LoadDisplay, WritesBothLoadsEveryHalfSecondAndZerosWhenStopped) {
  // The clock moves only when the test advances it, so the half-second limit can be checked to the
  // millisecond without waiting.
  timers::ManualClock clock;
  timers::ManualTimer timer(clock);
  std::optional<int> cpu = 37;
  std::map<int, QString> panes;
  LoadDisplay display(timer, {[&] { return cpu; }, [] { return 12; },
                              [&](int pane, const QString& text) { panes[pane] = text; }});
  display.Start();
  clock.Advance(499);
  EXPECT_TRUE(panes.empty());
  clock.Advance(1);
  EXPECT_EQ(panes[1], "CPU Load 37 %");
  EXPECT_EQ(panes[2], "Disk Load 12 %");
  cpu = std::nullopt;  // audio went off: the panes stay as they are
  clock.Advance(500);
  EXPECT_EQ(panes[1], "CPU Load 37 %");
  // A missing CPU value skips the update but does not stop the timer, so the display can pick up
  // again when a value returns.
  EXPECT_TRUE(display.Running());
  display.Stop();
  EXPECT_FALSE(display.Running());
  // Stop writes the zeros itself, without asking the load callbacks: the CPU value is still
  // missing and the disk callback still returns 12.
  EXPECT_EQ(panes[1], "CPU Load 0 %");
  EXPECT_EQ(panes[2], "Disk Load 0 %");
}

} // namespace
} // namespace app
