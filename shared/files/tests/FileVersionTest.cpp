/*
 * Checks the version reader against the test program itself, which carries a real note, and
 * against files that must give none. The damaged files are cut or altered copies of that same
 * program, so each fails at a chosen step of the reader.
 */
#include "shared/files/FileVersion.h"

#include "platform/sys/ModulePath.h"
#include "platform/sys/tests/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace files {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The test binary links the version note like every module of ours.
TEST(FileVersionTest, ReadsTheVersionNoteOfOurOwnBinary) {
  const std::string self = sys::ProgramPath();
  const auto parts = ReadVersionNote(self);
  ASSERT_TRUE(parts.has_value());
  const std::string text = GetFileVersionText(self);
  EXPECT_EQ(text, std::to_string((*parts)[0]) + "." + std::to_string((*parts)[1]) + "." +
                      std::to_string((*parts)[2]) + "." + std::to_string((*parts)[3]));
  // Fixes the first two parts and leaves the other two open, so a new major or minor number has to
  // be entered here.
  EXPECT_EQ(text.substr(0, 4), "0.1.");
  static int anchor = 0;
  EXPECT_EQ(GetModuleVersionText(&anchor), text);
}

TEST(FileVersionTest, FilesWithoutANoteGiveEmptyText) {
  sys::test::TestFolder folder;
  const std::string self = ReadAll(sys::ProgramPath());
  // Ensures that resize(64) below cuts the copy and does not pad it.
  ASSERT_GT(self.size(), 64u);
  std::string noSections = self;
  noSections.resize(64);  // the ELF header alone: its section table lies beyond the end
  std::string badMagic = self;
  // Byte 1 is the 'E' of the ELF magic; the rest of the file stays intact.
  badMagic[1] = 'X';
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"text.txt", "not an ELF file"},
      {"empty.bin", ""},
      {"short.elf", self.substr(0, 10)},
      {"header.elf", noSections},
      {"magic.elf", badMagic},
  };
  for (const auto& c : cases) {
    const std::string path = folder.Path() + "/" + c.name;
    WriteAll(path, c.bytes);
    EXPECT_EQ(GetFileVersionText(path), "") << c.name;
  }
  EXPECT_EQ(GetFileVersionText(folder.Path() + "/missing"), "");
  EXPECT_EQ(GetFileVersionText(""), "");
  EXPECT_EQ(GetFileVersionText("/bin/sh"), "");  // a system binary carries no note of ours
}

} // namespace
} // namespace files
