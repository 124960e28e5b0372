// The ALSA sequencer backend against the kernel's sequencer: other programs list our client
// (aconnect -l) and receive what we send (aseqdump). Machines without sound kernel support
// have no /dev/snd/seq; there the test says so and skips, and the event conversion is covered
// by the codec's own tests.
#include "core/tests/ChildProcess.h"
#include "platform/midi/MidiSystem.h"
#include "platform/midi/SystemBackends.h"
#include "platform/sys/tests/TestFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using core::testing::ChildProcess;
using core::testing::HaveProgram;
using core::testing::ReadFile;
using core::testing::RunCommand;
using core::testing::WaitFor;

TEST(AlsaSequencer, OtherProgramsSeeOurPortAndReceiveWhatWeSend) {
  if (access("/dev/snd/seq", R_OK | W_OK) != 0) {
    GTEST_SKIP() << "no /dev/snd/seq: this machine's kernel has no sound sequencer support";
  }
  for (const char* program : {"aseqdump", "aconnect", "stdbuf"}) {
    if (!HaveProgram(program)) GTEST_SKIP() << program << " is missing (package alsa-utils)";
  }
  sys::test::TestFolder folder;
  const std::string dump = folder.Path() + "/dump.txt";
  ChildProcess aseqdump({"stdbuf", "-oL", "aseqdump"}, dump);
  ASSERT_TRUE(aseqdump.Running());
  std::vector<std::unique_ptr<midi::MidiBackend>> backends;
  backends.push_back(midi::MakeAlsaSequencerBackend("zolmtest"));
  midi::MidiSystem system(std::move(backends));
  std::size_t index = 0;
  std::string name;
  ASSERT_TRUE(WaitFor([&] {
    for (index = 0; system.OutputName(index, name); ++index) {
      if (name.find("aseqdump") != std::string::npos) return true;
    }
    return false;
  }));
  auto output = system.OpenOutput(index);
  ASSERT_TRUE(output);
  EXPECT_NE(RunCommand("aconnect -l").find("zolmtest"), std::string::npos);
  ASSERT_TRUE(output->SendShort(0x00643C90));
  EXPECT_TRUE(WaitFor([&] { return ReadFile(dump).find("Note on") != std::string::npos; }))
      << ReadFile(dump);
}

} // namespace
