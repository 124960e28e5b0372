// Start-up and shutdown of the application object with a logging device core and plug-ins
// registered in process: the order of the core calls and plug-in loads, the failures, the
// MIDI file of the command line and the hand-over of a second start.
#include "app/tests/StartupRig.h"
#include "app/tests/StoreTestSupport.h"
#include "engine/audio/tests/ListedAudio.h"
#include "platform/registry/Registry.h"
#include "song/CBlock.h"
#include "song/CTrack.h"
#include "song/CVelmoDoc.h"
#include "song/tests/SongTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace app {
namespace {

using test::StartupRig;

// The start folder given to the application. A relative name on the command line is taken relative
// to it.
std::string StartupFolder() { return std::filesystem::current_path().string(); }

// The expected values are the ones a fresh settings home leads to. HasInOrder lets other calls lie
// between the listed ones, so an additional core call does not fail this test.
TEST(Startup, CallsTheCoreInOrderThenLoadsTheHostAndTheCatalogueLast) {
  StartupRig rig({});
  CVelmoApp velmo(rig.shell, {}, StartupFolder());
  ASSERT_TRUE(velmo.InitInstance());
  EXPECT_TRUE(rig.log.HasInOrder({"core SetMidiSettings 1024", "core SetSysExInputBuffer 8192",
                                  "core SetSysExOutput 8192 100", "core SetClockResolution 960",
                                  "core SetSyncSettings", "core SetAudioClockSync 0",
                                  "connect soft-synth host", "connect catalogue"}))
      << ::testing::PrintToString(rig.log.Entries());
  // The order check alone would accept further calls after the catalogue, so the last entry is
  // checked separately.
  EXPECT_EQ(rig.log.Entries().back(), "connect catalogue");
  EXPECT_EQ(rig.shell.splash.back(), "Loading catalog");
  EXPECT_TRUE(rig.shell.finished);
  EXPECT_TRUE(rig.events.Records().empty());
  EXPECT_EQ(velmo.ExitInstance(), 0);
  // The file is looked for after ExitInstance, while the rig and its scratch folder still exist.
  EXPECT_TRUE(std::filesystem::exists(rig.home.PathOf("system.stg")));
}

// The rig leaves the catalogue unregistered, so it cannot be created. Two levels report the
// failure, the inner one first, and HandedOver stays false, which tells this failed start from a
// second start that ends on purpose.
TEST(Startup, WithoutTheCatalogueFailsWithTwoEventLogRecords) {
  StartupRig rig({.catalogue = false});
  CVelmoApp velmo(rig.shell, {}, StartupFolder());
  EXPECT_FALSE(velmo.InitInstance());
  EXPECT_FALSE(velmo.HandedOver());
  const std::vector<sys::EventRecord> records = rig.events.Records();
  ASSERT_EQ(records.size(), 2u);
  const char* texts[] = {"CMainFrame::OpenNerb failed NERB_CLSID create",
                         "CVelmoApp::InitInstance() failed OpenNerb"};
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(texts[i]);
    EXPECT_EQ(records[i].source, "Tunelark");
    EXPECT_EQ(records[i].type, sys::EVENTLOG_ERROR_TYPE);
    EXPECT_EQ(records[i].eventId, 3u);
    EXPECT_EQ(records[i].strings, std::vector<std::string>{texts[i]});
  }
  velmo.ExitInstance();
}

// In the first case a device is listed but setting its mode fails, so setup page 0 opens once. The
// fake shell answers 0, a cancel, and start-up still succeeds. In the second case the lists stay
// empty: no setup opens, message 4009 appears once and bit 0 of the audio mode is cleared.
TEST(Startup, AnAudioDeviceRefusingItsSetupOpensTheAudioSetupAndWithoutAnyDeviceAudioGoesOff) {
  struct Case {
    const char* name;
    bool withDevice;
    std::vector<int> setupPages;
    long noDeviceMessages;
  } cases[] = {
      {"a device answers but refuses the configuration", true, {0}, 0},
      {"no device in any family", false, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before the rig because the rig keeps a plain pointer to it and must not outlive it.
    auto audio = com::MakeObject<audioengine::testing::ListedAudio>();
    if (c.withDevice) {
      audio->lists[audioengine::kSoundOutList] = {{"Speakers", true, 4}};
      audio->modeResult = E_FAIL;
    }
    StartupRig rig({.audio = audio.Get()});
    CVelmoApp velmo(rig.shell, {}, StartupFolder());
    ASSERT_TRUE(velmo.InitInstance());
    EXPECT_EQ(rig.shell.audioSetupPages, c.setupPages);
    const std::vector<UINT> shown = rig.boxes.ShownIds();
    // Counts this one message id, so other messages shown during start-up do not affect the
    // result.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 4009u), c.noDeviceMessages);
    if (!c.withDevice) {
      EXPECT_EQ(velmo.Settings().audioMode & 1u, 0u) << "audio is off";
    }
    velmo.ExitInstance();
  }
}

TEST(Startup, TheFirstCoreClassThatCanBeCreatedBecomesTheCore) {
  StartupRig rig({});
  // Listed before the logging core, but no module serves it.
  registry::WriteDword(HKEY_LOCAL_MACHINE, "Software\\Corvane\\Zolm\\Core\\{00000000-0000-0000-0000-000000000001}",
                       "Type", 0);
  // A key name that does not parse as a class id must be passed over as well.
  registry::WriteDword(HKEY_LOCAL_MACHINE, "Software\\Corvane\\Zolm\\Core\\not a class id", "Type", 0);
  const std::vector<std::string> cores = registry::SubkeyNames(HKEY_LOCAL_MACHINE, "Software\\Corvane\\Zolm\\Core");
  ASSERT_EQ(cores.size(), 3u);
  // Guards the premise of the test. If the failing class were listed last, the logging core could
  // be chosen without that class ever being tried, and the test would prove nothing.
  EXPECT_NE(cores.back(), "{00000000-0000-0000-0000-000000000001}") << "the failing class is tried first";
  CVelmoApp velmo(rig.shell, {}, StartupFolder());
  ASSERT_TRUE(velmo.InitInstance());
  EXPECT_NE(velmo.Core(), nullptr);
  // The logging core writes this entry, so its presence shows which class was chosen.
  EXPECT_TRUE(rig.log.HasInOrder({"core SetMidiSettings 1024"}));
  velmo.ExitInstance();
}

TEST(Startup, WithoutACoreGoesOnWithoutCoreCalls) {
  StartupRig rig({.core = false});
  CVelmoApp velmo(rig.shell, {}, StartupFolder());
  ASSERT_TRUE(velmo.InitInstance());
  EXPECT_EQ(velmo.Core(), nullptr);
  ASSERT_NE(velmo.CurrentDocument(), nullptr) << "the empty song exists";
  // Searching backwards from position 0 can match at the start of the string only, so this tests
  // for the prefix "core". The plug-ins still connect, and their entries are allowed.
  for (const std::string& entry : rig.log.Entries()) EXPECT_NE(entry.rfind("core", 0), 0u) << entry;
  velmo.ExitInstance();
}

// Replaces the Skin value the rig has written, which has to happen after the rig is built and
// before InitInstance reads it. The message must name the missing path, and the catalogue must not
// have been connected by then.
TEST(Startup, AMissingInstallationPathStopsWithItsMessage) {
  StartupRig rig({});
  registry::WriteString(HKEY_LOCAL_MACHINE, "Software\\Corvane\\Zolm\\Installation", "Skin",
                        rig.home.PathOf("gone"));
  CVelmoApp velmo(rig.shell, {}, StartupFolder());
  EXPECT_FALSE(velmo.InitInstance());
  ASSERT_EQ(rig.boxes.ShownIds(), std::vector<UINT>{50301});
  EXPECT_NE(rig.boxes.Shown()[0].text.find(rig.home.PathOf("gone")), std::string::npos);
  const std::vector<std::string> calls = rig.log.Entries();
  EXPECT_EQ(std::find(calls.begin(), calls.end(), "connect catalogue"), calls.end());
  velmo.ExitInstance();
}

/// The notes of the song's tracks as (absolute tick, note), sorted.
std::vector<std::pair<std::int32_t, int>> SongNotes(song::CVelmoDoc& doc) {
  std::vector<std::pair<std::int32_t, int>> notes;
  // The shared lock is held for the whole walk, because the positions found for tracks, blocks and
  // events are used across several calls and the song must not change in between.
  song::SongLockHold hold(doc.Lock(), song::CSongLock::Shared);
  // The walk starts at track 1 and leaves track 0 out.
  for (std::int32_t t = 1; t < static_cast<std::int32_t>(doc.GetTrackCount()); ++t) {
    const song::Position track = doc.FindTrackPosition(t);
    for (std::int32_t b = 0; b < static_cast<std::int32_t>(doc.GetTrackBlockCount(track)); ++b) {
      const song::Position block = doc.FindBlockPosition(track, b);
      for (std::int32_t e = 0; e < static_cast<std::int32_t>(doc.GetEventCount(track, block)); ++e) {
        song::SongEventData data;
        // A note-on with velocity 0 means note-off in MIDI, so it is not counted as a note. The
        // Python script in the command line test applies the same filter.
        if (doc.GetEventData(track, block, doc.FindEventPosition(track, block, e), data, true) &&
            data.type == MPNOTE_ON && data.data[1] > 0)
          notes.emplace_back(data.time, data.data[0]);
      }
    }
  }
  // Sorting by tick and then by note makes the result independent of how the notes are spread over
  // tracks and blocks.
  std::sort(notes.begin(), notes.end());
  return notes;
}

// The mido library reads the same MIDI file independently, and both sides are written as lines of
// tick and note in the same order. Its times are scaled to 960 ticks per quarter note: in a file
// with 480 ticks per beat, tick 480 becomes 960. The test is skipped when either tool is not
// installed.
TEST(Startup, AMidiFileOfTheCommandLineBecomesTheFirstSongAndPlays) {
  StartupRig rig({});
  const std::string abc = rig.home.PathOf("tune.abc"), mid = rig.home.PathOf("tune.mid");
  std::ofstream(abc) << "X:1\nT:t\nM:4/4\nL:1/4\nQ:1/4=120\nK:C\nC E G c|e2 g2|\n";
  test::RunCommand("abc2midi '" + abc + "' -o '" + mid + "' >/dev/null 2>&1");
  if (!std::filesystem::exists(mid)) GTEST_SKIP() << "abc2midi is not installed";
  const std::string mido = test::RunCommand(
      "/usr/bin/python3 -c \"import mido,sys\n"
      "f=mido.MidiFile(sys.argv[1])\n"
      "scale=960/f.ticks_per_beat\n"
      "out=[]\n"
      "for tr in f.tracks:\n"
      "  t=0\n"
      "  for m in tr:\n"
      "    t+=m.time\n"
      "    if m.type=='note_on' and m.velocity>0: out.append((round(t*scale),m.note))\n"
      "for t,n in sorted(out): print(t,n)\" '" + mid + "' 2>&1");
  // The command sends its error output along with the normal output, so a missing module shows up
  // in this text.
  if (mido.find("No module named") != std::string::npos) GTEST_SKIP() << "python3-mido is not installed";

  // The bare file name is found through the start folder, which here is the rig's home.
  CVelmoApp velmo(rig.shell, {"tune.mid"}, rig.home.Folder());
  ASSERT_TRUE(velmo.InitInstance());
  ASSERT_NE(velmo.CurrentDocument(), nullptr);
  std::string ours;
  for (auto [tick, note] : SongNotes(*velmo.CurrentDocument()))
    ours += std::to_string(tick) + " " + std::to_string(note) + "\n";
  EXPECT_EQ(ours, mido);
  // Two empty lists would compare equal, so the song must also contain notes.
  EXPECT_FALSE(ours.empty());
  EXPECT_TRUE(velmo.CurrentDocument()->TransportBits() & song::kPlaying) << "the catalogue started it";
  velmo.ExitInstance();
}

// Follows the ports through a first run without a saved selection, a removal, an arrival and the
// saving at exit. The core reports two devices each way throughout, so the empty maps come from
// the removal notice and not from a changed device count.
TEST(Ports, FirstRunOpensTheFirstInputAndARemovalEmptiesTheMapsUntilTheNextArrival) {
  StartupRig rig({});
  CVelmoApp velmo(rig.shell, {}, StartupFolder());
  ASSERT_TRUE(velmo.InitInstance());
  const std::vector<std::string> calls = rig.log.Entries();
  // The log is copied before any device change, so this counts the opens of start-up alone.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "core OpenMidiIn 0"), 1);
  for (const std::string& call : calls) EXPECT_NE(call.rfind("core OpenMidiOut", 0), 0u) << call;
  EXPECT_EQ(velmo.MidiInputPorts().Count(), 2u);
  velmo.OnDeviceChange(CVelmoApp::kDeviceRemoval, false);
  EXPECT_EQ(velmo.MidiInputPorts().Count(), 0u);
  EXPECT_EQ(velmo.MidiOutputPorts().Count(), 0u);
  EXPECT_TRUE(rig.log.HasInOrder({"core OpenMidiIn 0", "core CloseMidiIn 0"}));
  velmo.OnDeviceChange(CVelmoApp::kDeviceArrival, false);
  EXPECT_EQ(velmo.MidiInputPorts().Count(), 2u);
  // The match needs an open that comes after the close, so the open from start-up cannot satisfy
  // it.
  EXPECT_TRUE(rig.log.HasInOrder({"core CloseMidiIn 0", "core OpenMidiIn 0"})) << "the saved selection reopens";
  // A default output moves every MIDI track of the current song to it.
  velmo.SetDefaultPorts(-1, 2);
  song::CVelmoDoc& doc = *velmo.CurrentDocument();
  int midiTracks = 0;
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(doc.GetTrackCount()); ++i) {
    song::SongTrackInfo info;
    ASSERT_TRUE(doc.GetTrackInfo(doc.FindTrackPosition(i), info));
    // Tracks of other kinds are not expected to carry the new output port.
    if (info.kind != song::kTrackKindMidi) continue;
    ++midiTracks;
    EXPECT_EQ(info.port, 2) << "track " << i;
  }
  // Without a MIDI track the loop would have checked nothing.
  EXPECT_GT(midiTracks, 0);
  velmo.ExitInstance();
  EXPECT_EQ(velmo.Profile().GetProfileString("MIDI Setup\\In Driver", "0"), "In 0");
  // The default 9 differs from the expected 0, so a value that was never saved fails here instead
  // of passing as zero outputs.
  EXPECT_EQ(velmo.Profile().GetProfileInt("MIDI Setup", "Out", 9), 0u);
}

TEST(Ports, APluginsEventSentAtOnceGoesOutOnTheSongsOpenPortAndChannel) {
  StartupRig rig({});
  // A saved selection opens the second output ("Out 1", the map's port 2).
  const std::string setup = "Software\\Corvane\\Zolm\\MIDI Setup";
  // Out holds the number of saved outputs, and their names lie under "Out Driver", numbered from
  // 0. Both have to be in place before start-up opens the ports.
  registry::WriteDword(HKEY_CURRENT_USER, setup, "Out", 1);
  registry::WriteString(HKEY_CURRENT_USER, setup + "\\Out Driver", "0", "Out 1");
  CVelmoApp velmo(rig.shell, {}, StartupFolder());
  ASSERT_TRUE(velmo.InitInstance());
  ASSERT_TRUE(rig.log.HasInOrder({"core OpenMidiOut 1"}));
  tagMPEVENT note = song::test::ShortPlayerEvent(MPNOTE_ON, 0, 3, 60, 100);
  // What the plug-in host calls for a plug-in of the current song.
  song::ISongServices& services = velmo.CurrentDocument()->Services();
  // Sends the same note to a closed port, to the open one and to one that does not exist. Exactly
  // one of the three may reach the core.
  for (DWORD port : {1u, 2u, 9u}) {
    note.dwPortID = port;
    services.SendEventToPort(note);
  }
  std::vector<std::string> sent;
  for (const std::string& call : rig.log.Entries())
    if (call.rfind("core SendImmediate", 0) == 0) sent.push_back(call);
  // The port map counts from 1 and the core from 0, so map port 2 is logged as port 1. Channel 3
  // gives status 93, note 60 is 3C and velocity 100 is 64, which with the status in the low byte
  // reads 643C93.
  EXPECT_EQ(sent, std::vector<std::string>{"core SendImmediate 1 643C93"})
      << "port 1 is closed, port 9 does not exist";
  velmo.ExitInstance();
}

// The first three cases reach one file by different routes: in quotes, through a symbolic link and
// through a parent folder step. Text that is not a song and a missing file both return 1 and leave
// the document pointer null.
TEST(OpeningRoad, CleansThePathFollowsLinksAndReplacesAnOpenCopy) {
  StartupRig rig({});
  const std::string abc = rig.home.PathOf("tune.abc"), mid = rig.home.PathOf("tune.mid");
  std::ofstream(abc) << "X:1\nT:t\nM:4/4\nL:1/4\nK:C\nC D E F|\n";
  test::RunCommand("abc2midi '" + abc + "' -o '" + mid + "' >/dev/null 2>&1");
  if (!std::filesystem::exists(mid)) GTEST_SKIP() << "abc2midi is not installed";
  std::filesystem::create_symlink(mid, rig.home.PathOf("link.mid"));
  std::ofstream(rig.home.PathOf("notes.txt")) << "not a song";
  CVelmoApp velmo(rig.shell, {}, StartupFolder());
  ASSERT_TRUE(velmo.InitInstance());
  struct Case {
    std::string path;
    HRESULT result;
    bool opens;
  } cases[] = {
      {"\"" + mid + "\"", S_OK, true},
      {rig.home.PathOf("link.mid"), S_OK, true},
      {rig.home.PathOf("sub/../tune.mid"), S_OK, true},
      {rig.home.PathOf("notes.txt"), 1, false},
      {rig.home.PathOf("missing.mid"), 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The folder has to exist so that the path through "sub/.." can be followed on disk.
    std::filesystem::create_directories(rig.home.PathOf("sub"));
    song::CVelmoDoc* doc = nullptr;
    EXPECT_EQ(velmo.OpenSongFile(c.path, &doc), c.result);
    ASSERT_EQ(doc != nullptr, c.opens);
    if (!doc) continue;
    // Whatever route was given, the document keeps the canonical path. That makes the three
    // openings count as the same file.
    EXPECT_EQ(doc->FileState().pathName, std::filesystem::canonical(mid).wstring());
    EXPECT_EQ(SongNotes(*doc).size(), 4u);
    EXPECT_EQ(velmo.CurrentDocument(), doc);
    // The two songs are the one from start-up and this file. The count stays at 2 in the second
    // and third cases, where a copy is already open.
    EXPECT_EQ(velmo.Songs().size(), 2u) << "the open copy of the same file was replaced";
  }
  velmo.ExitInstance();
}

// Both application objects share the rig's runtime folder with the instance lock and socket, so
// the second finds the first one running. Its relative argument arrives joined to its own start
// folder. The long argument is cut to 1023 characters in total: "/work/songs/" takes 12, which
// leaves 1011 of the 2000. A start without arguments still raises the first window but delivers
// nothing.
TEST(Startup, ASecondStartHandsItsArgumentsOverAndEnds) {
  StartupRig rig({});
  CVelmoApp first(rig.shell, {}, StartupFolder());
  ASSERT_TRUE(first.InitInstance());
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> received;
  } cases[] = {
      {{"sub/song.mid"}, {"/work/songs/sub/song.mid"}},
      {{std::string(2000, 'x')}, {"/work/songs/" + std::string(1023 - 12, 'x')}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments).substr(0, 40));
    // The second start gets a shell of its own, so the raise counted below belongs to the first
    // copy.
    test::FakeShell secondShell;
    CVelmoApp second(secondShell, c.arguments, "/work/songs");
    const int raisedBefore = rig.shell.raised;
    EXPECT_FALSE(second.InitInstance());
    EXPECT_TRUE(second.HandedOver()) << "ends with success";
    second.ExitInstance();
    EXPECT_EQ(rig.shell.raised, raisedBefore + 1) << "the first copy comes to the front";
    // Taking the lines also empties the list, so each case sees just its own arguments and the
    // last one sees none.
    EXPECT_EQ(first.TakePendingCommandLines(), c.received);
  }
  first.ExitInstance();
}

} // namespace
} // namespace app
