/*
 * Checks what a MappedFile shows after it is opened, refused, moved, or has its path replaced. The
 * helpers write and compare exact bytes in a folder made for each test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "platform/sys/tests/TestFolder.h"
#include "synth/engine/MappedFile.h"

namespace {

void WriteFile(const std::string& path, const std::string& bytes) {
  // The stream is a temporary, so it flushes and closes at the end of the statement, before a test
  // maps the file.
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string BytesOf(const synth::MappedFile& file) {
  return std::string(reinterpret_cast<const char*>(file.data()), file.size());
}

TEST(MappedFile, MapsAWholeRegularFileAndRefusesTheRest) {
  sys::test::TestFolder folder;
  const std::string waves = folder.Path() + "/waves.bin";
  // The length 8 is given because the text holds a zero byte; without it the string would end
  // after 01.
  WriteFile(waves, std::string("\x01\x00\xff wave", 8));
  WriteFile(folder.Path() + "/empty.bin", "");
  mkdir((folder.Path() + "/folder.bin").c_str(), 0700);
  struct Case {
    const char* name;
    bool maps;
  };
  const Case cases[] = {{"waves.bin", true}, {"missing.bin", false}, {"empty.bin", false}, {"folder.bin", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    synth::MappedFile file;
    // Each case starts from an open map, so a refused second Open must also drop the first one.
    ASSERT_TRUE(file.Open(waves));
    EXPECT_EQ(file.Open(folder.Path() + "/" + c.name), c.maps);
    if (c.maps) {
      EXPECT_EQ(BytesOf(file), std::string("\x01\x00\xff wave", 8));
    } else {
      EXPECT_EQ(file.data(), nullptr) << "what was mapped before is closed";
      EXPECT_EQ(file.size(), 0u);
    }
  }
}

TEST(MappedFile, KeepsTheBytesItOpenedWhenTheFileIsReplacedOrItIsMoved) {
  sys::test::TestFolder folder;
  const std::string path = folder.Path() + "/waves.bin";
  WriteFile(path, "first");
  synth::MappedFile file;
  ASSERT_TRUE(file.Open(path));
  // A new version written beside it and renamed over it, as the converter writes it.
  WriteFile(path + ".new", "second, longer");
  ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
  // The path now names the new file while the mapping still belongs to the old one. The move has
  // to hand that mapping over and leave the source empty.
  synth::MappedFile moved = std::move(file);
  EXPECT_EQ(file.data(), nullptr);
  EXPECT_EQ(BytesOf(moved), "first");
}

}  // namespace
