// End to end over JACK MIDI against a real server (jackd with its dummy driver, started here
// under a server name of its own): notes another client plays into the core's input come out
// on the current track's port, heard by a third client, and reach the recorder with the
// master transposition undone.
#include "core/tests/ChildProcess.h"
#include "core/tests/DummyJackServer.h"
#include "engine/midi/tests/DocMidiEndToEnd.h"
#include "platform/midi/SystemBackends.h"
#include "platform/sys/tests/TestFolder.h"

#include <algorithm>
#include <regex>

namespace {

using core::testing::ChildProcess;
using core::testing::HaveProgram;
using core::testing::ReadFile;
using core::testing::RunCommand;
using core::testing::WaitFor;
using hostmidi::testing::DocOnCore;

// How long a busy machine may take to start the server, a client or a connection.
constexpr int kPatienceMs = 10000;

bool HasPort(const std::string& port) {
  return RunCommand("jack_lsp 2>/dev/null").find(port) != std::string::npos;
}

LONG IndexOf(midi::MidiSystem& system, bool output, const std::string& name) {
  std::string found;
  for (std::size_t i = 0; output ? system.OutputName(i, found) : system.InputName(i, found); ++i)
    if (found == name) return static_cast<LONG>(i);
  return -1;
}

TEST(DocMidiJack, PlayedNotesAreEchoedAndRecorded) {
  for (const char* program : {"jackd", "jack_lsp", "jack_midi_dump", "jack_midiseq"}) {
    if (!HaveProgram(program)) GTEST_SKIP() << program << " is missing (package jackd2)";
  }
  sys::test::TestFolder folder;
  core::testing::DummyJackServer server({48000, 256, true, folder.Path() + "/jackd.log"});
  ASSERT_TRUE(server.Running()) << server.Why();

  const std::string dump = folder.Path() + "/dump.txt";
  ChildProcess monitor({"stdbuf", "-oL", "jack_midi_dump"}, dump);
  // Note 60 at velocity 64 on channel 1, every half second.
  ChildProcess keyboard({"jack_midiseq", "Sequencer", "24000", "0", "60", "8000"});
  ASSERT_TRUE(WaitFor([] { return HasPort("midi-monitor:input") && HasPort("Sequencer:out"); },
                      kPatienceMs));

  DocOnCore rig;
  rig.UseBackend(midi::MakeJackBackend("zolmhostmidi"));
  LONG out = -1, in = -1;
  ASSERT_TRUE(WaitFor([&] {
    out = IndexOf(*rig.system, true, "midi-monitor:input");
    in = IndexOf(*rig.system, false, "Sequencer:out");
    return out >= 0 && in >= 0;
  }, kPatienceMs));
  rig.Start(out, in, "midi-monitor:input", "Sequencer:out");
  if (HasFatalFailure()) return;
  const std::regex echo(R"(93 ([0-9a-f]{2}) 40)");
  ASSERT_TRUE(WaitFor([&] {
    const std::string text = ReadFile(dump);
    return std::regex_search(text, echo);
  }, kPatienceMs)) << ReadFile(dump);
  rig.poller->Stop();
  const auto recorded = rig.RecordedNotes();
  // The sequencer may be in the middle of its note when the song starts listening.
  EXPECT_NE(std::find(recorded.begin(), recorded.end(), std::pair<DWORD, BYTE>{MPNOTE_ON, 55}),
            recorded.end());
  for (const auto& [status, key] : recorded) EXPECT_EQ(key, 55) << status;
}

} // namespace
