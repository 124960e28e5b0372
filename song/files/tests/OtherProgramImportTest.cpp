/*
 * Checks the import against a MIDI file written by abc2midi instead of by this code. A short tune
 * is converted, imported through CFileManager and compared note by note with what a separate
 * Python reader finds in the same file. The test is skipped where the tools are missing.
 */
#include "song/files/CFileManager.h"

#include "platform/sys/tests/TestFolder.h"
#include "song/files/tests/SongFileTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace songfiles {
namespace {

using namespace songfiles::testing;
using namespace song;

// A two-voice tune with chords, ties, triplets, a tempo and a program change.
constexpr const char* kTune = R"(X:1
T:Import check
M:3/4
L:1/8
Q:1/4=96
K:D
V:1
%%MIDI program 40
A2 d2 f2 | (3efg a2 A2 | [DFA]4 d2- | d6 |]
V:2
%%MIDI program 32
D,4 A,,2 | D,2 F,2 A,2 | D,6 | D,6 |]
)";

// The notes of the file as the independent reader sees them, converted to 960 per quarter.
std::vector<std::string> ReaderNotes(const std::filesystem::path& file) {
  bool ok = false;
  // Error output is merged in, so a failing script shows its message in the assertion.
  const std::string out = RunCommand(
      "/usr/bin/python3 " + std::string(ZOLM_TEST_DATA) + "/midi_summary.py " + file.string() + " 2>&1", ok);
  EXPECT_TRUE(ok) << out;
  std::vector<std::string> notes;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("note ", 0) == 0) notes.push_back(line);
  std::sort(notes.begin(), notes.end());
  return notes;
}

TEST(OtherProgramImport, NotesOfAnotherProgramsFileLandOnTheRightTicks) {
  bool ok = false;
  RunCommand("command -v abc2midi >/dev/null && /usr/bin/python3 -c 'import mido'", ok);
  if (!ok) GTEST_SKIP() << "abc2midi or python3-mido is not installed";
  const sys::test::TestFolder scratch;
  const std::filesystem::path folder = scratch.Path();
  const auto abc = folder / "tune.abc";
  const auto mid = folder / "tune.mid";
  // The temporary stream closes at the end of this statement, so the file is complete before
  // abc2midi reads it.
  std::ofstream(abc) << kTune;
  const std::string log = RunCommand("abc2midi " + abc.string() + " -o " + mid.string() + " 2>&1", ok);
  ASSERT_TRUE(ok && std::filesystem::exists(mid)) << log;

  CVelmoDoc doc;
  CFileManager manager(&doc);
  std::int32_t type = 0;
  std::uint32_t smpte = 0, sub = 0;
  ASSERT_TRUE(manager.ImportSongFile(mid, type, smpte, sub)) << manager.LastError();
  std::vector<std::string> ours;
  // The text must match the script's "note" lines character for character: start, end, channel,
  // key and velocity.
  for (const auto& e : OfType(SongEvents(doc), MPNOTE_ON))
    ours.push_back("note " + std::to_string(e.tick) + " " + std::to_string(e.tick + e.length) +
                   " ch" + std::to_string(e.channel) + " " + std::to_string(e.data[0]) + " v" +
                   std::to_string(e.data[1]));
  // Both lists are sorted as text, so the order of simultaneous notes does not matter.
  std::sort(ours.begin(), ours.end());
  const auto expected = ReaderNotes(mid);
  // Keeps two nearly empty lists from passing as equal.
  EXPECT_GT(expected.size(), 15u);
  EXPECT_EQ(ours, expected);
}

} // namespace
} // namespace songfiles
