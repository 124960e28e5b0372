// The program's MIDI input: the current song's input thread reads the core's input queue from
// the moment the core is attached until the song lets it go, echoes what is played on the
// current track's port and acts on the remote control's input port.
#include "app/tests/StartupRig.h"
#include "platform/registry/Registry.h"
#include "song/CTrack.h"
#include "song/CVelmoDoc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

namespace app {
namespace {

using test::StartupRig;

const std::string kSettings = "Software\\Corvane\\Zolm";

std::string Folder() { return std::filesystem::current_path().string(); }

/// Waits up to five seconds for `done`.
bool WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 500; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

bool Logged(const StartupRig& rig, const std::string& entry) {
  const std::vector<std::string> calls = rig.log.Entries();
  return std::find(calls.begin(), calls.end(), entry) != calls.end();
}

/// Both inputs open, "Out 1" open as the song's port 2, and thru on for every channel (the
/// settings page stores -1 for no thru-off channel).
void StoreKeyboardSetup() {
  const std::string setup = kSettings + "\\MIDI Setup";
  registry::WriteDword(HKEY_CURRENT_USER, setup, "In", 2);
  registry::WriteString(HKEY_CURRENT_USER, setup + "\\In Driver", "0", "In 0");
  registry::WriteString(HKEY_CURRENT_USER, setup + "\\In Driver", "1", "In 1");
  registry::WriteDword(HKEY_CURRENT_USER, setup, "Out", 1);
  registry::WriteString(HKEY_CURRENT_USER, setup + "\\Out Driver", "0", "Out 1");
  registry::WriteDword(HKEY_CURRENT_USER, kSettings + "\\Thru", "Enable", 1);
  registry::WriteDword(HKEY_CURRENT_USER, kSettings + "\\Thru", "Ch", 0xFFFFFFFF);
}

/// Moves the song's MIDI tracks to port 2 and makes the first of them current.
void PlayOnPortTwo(CVelmoApp& velmo) {
  velmo.SetDefaultPorts(-1, 2);
  song::CVelmoDoc& doc = *velmo.CurrentDocument();
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(doc.GetTrackCount()); ++i) {
    song::SongTrackInfo info;
    const song::Position track = doc.FindTrackPosition(i);
    if (doc.GetTrackInfo(track, info) && info.kind == song::kTrackKindMidi) {
      doc.SetCurrentTrack(track);
      return;
    }
  }
  FAIL() << "the new song has no MIDI track";
}

TEST(MidiInput, APlayedNoteEchoesOnTheCurrentTracksPortUntilTheSongsAreClosed) {
  StartupRig rig({});
  StoreKeyboardSetup();
  CVelmoApp velmo(rig.shell, {}, Folder());
  ASSERT_TRUE(velmo.InitInstance());
  PlayOnPortTwo(velmo);
  ASSERT_TRUE(WaitFor([&] { return rig.input.Reads() > 0; })) << "the song's input thread polls";

  rig.input.Play(0, 0x643C90);
  EXPECT_TRUE(WaitFor([&] { return Logged(rig, "core SendImmediate 1 643C90"); }))
      << "the note goes out on the core port of the song's port 2";

  // A second song takes the core; closing it gives the core, and the input, back to the first.
  song::CVelmoDoc* first = velmo.CurrentDocument();
  song::CVelmoDoc* second = velmo.NewSong();
  ASSERT_NE(second, nullptr);
  velmo.CloseSong(second);
  ASSERT_EQ(velmo.CurrentDocument(), first);
  rig.input.Play(0, 0x403E80);
  EXPECT_TRUE(WaitFor([&] { return Logged(rig, "core SendImmediate 1 403E80"); }));

  velmo.ExitInstance();
  const std::uint64_t reads = rig.input.Reads();
  rig.input.Play(0, 0x643C90);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_EQ(rig.input.Reads(), reads) << "no input thread is left once the songs are gone";
  EXPECT_FALSE(rig.input.Empty());
}

TEST(MidiInput, TheRemoteControlListensOnTheInputItsDriverNames) {
  StartupRig rig({});
  StoreKeyboardSetup();
  const std::string remote = kSettings + "\\Remote";
  registry::WriteString(HKEY_CURRENT_USER, remote, "Driver", "in 1");
  registry::WriteDword(HKEY_CURRENT_USER, remote, "Enable", 1);
  registry::WriteDword(HKEY_CURRENT_USER, remote, "Ctrl5", 0x7F77);  // "Play": controller 119
  CVelmoApp velmo(rig.shell, {}, Folder());
  ASSERT_TRUE(velmo.InitInstance());
  song::CVelmoDoc& doc = *velmo.CurrentDocument();

  rig.input.Play(0, 0x7F77B0);
  ASSERT_TRUE(WaitFor([&] { return rig.input.Empty(); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(doc.TransportBits() & song::kPlaying) << "the controller on another input is no command";

  rig.input.Play(1, 0x7F77B0);
  EXPECT_TRUE(WaitFor([&] { return (doc.TransportBits() & song::kPlaying) != 0; }))
      << "the controller on \"In 1\" starts the song";
  velmo.ExitInstance();
  EXPECT_EQ(velmo.Profile().GetProfileString("Remote", "Driver"), "In 1")
      << "the input's own name is stored";
}

} // namespace
} // namespace app
