// Unicode and 8-bit text files, and the replacement of a file through a temporary one.
#include "content/pathwarden/templates/UnicodeTextFile.h"

#include "platform/storage/AtomicFile.h"
#include "platform/sys/tests/TestFolder.h"
#include "platform/transfer/tests/HttpTestServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

namespace pathwarden {
namespace {

using transfer::testing::ReadFile;
using transfer::testing::WriteFile;

// Two writes make one file: the mark goes out with the first only, and a reader gets the text back
// without it.
TEST(UnicodeTextFile, WritesTheMarkOnceAndReadsTheTextBack) {
  sys::test::TestFolder folder;
  const std::string path = folder.Path() + "/a.xml";
  UnicodeTextFile file;
  ASSERT_TRUE(file.Open(path, UnicodeTextFile::modeCreate | UnicodeTextFile::modeWrite | UnicodeTextFile::modeWriteUnicode));
  EXPECT_TRUE(file.WriteString(u"A\u00e9"));
  EXPECT_TRUE(file.WriteString(u"\U0001F3B9\r\nB"));
  ASSERT_TRUE(file.Close());
  // The mark and seven little-endian units make 16 bytes; the length is given because the text
  // holds zero bytes. U+1F3B9 takes two units, D83C and DFB9, stored as 3C D8 B9 DF. The literal
  // is split after FE so that the A is not read as another hex digit.
  EXPECT_EQ(ReadFile(path), std::string("\xFF\xFE" "A\0\xE9\0\x3C\xD8\xB9\xDF\r\0\n\0B\0", 16));

  UnicodeTextFile reader;
  ASSERT_TRUE(reader.Open(path, UnicodeTextFile::modeRead));
  EXPECT_TRUE(reader.IsUnicode());
  std::u16string line;
  ASSERT_TRUE(reader.ReadString(line));
  EXPECT_EQ(line, u"A\u00e9\U0001F3B9");
  // Opening the same object again starts from the beginning of the file, so ReadAll returns the
  // first line too, with its line end.
  ASSERT_TRUE(reader.Open(path, UnicodeTextFile::modeRead));
  std::u16string all;
  ASSERT_TRUE(reader.ReadAll(all));
  EXPECT_EQ(all, u"A\u00e9\U0001F3B9\r\nB");
}

TEST(UnicodeTextFile, EightBitFilesAreReadLineByLineInTheirCodePage) {
  sys::test::TestFolder folder;
  const std::string path = folder.Path() + "/a.txt";
  WriteFile(path, "caf\xE9\r\nsecond\rthird\n");
  UnicodeTextFile file("CP1252");
  ASSERT_TRUE(file.Open(path, UnicodeTextFile::modeRead));
  EXPECT_FALSE(file.IsUnicode());
  std::u16string all;
  ASSERT_TRUE(file.ReadAll(all));
  // CR LF and LF end a line and are dropped as the lines are joined; the lone CR ends none and
  // stays in the text.
  EXPECT_EQ(all, u"caf\u00e9second\rthird");
}

TEST(UnicodeTextFile, AnOddUnicodeFileDoesNotReadWhole) {
  sys::test::TestFolder folder;
  const std::string path = folder.Path() + "/odd.xml";
  WriteFile(path, std::string("\xFF\xFEx\0y", 5));  // the last unit is cut in half
  UnicodeTextFile file;
  // The half unit does not matter to Open; only reading the whole text fails.
  ASSERT_TRUE(file.Open(path, UnicodeTextFile::modeRead));
  std::u16string all;
  EXPECT_FALSE(file.ReadAll(all));
}

TEST(ReplaceTextFile, AFailedWriteKeepsTheOldFile) {
  sys::test::TestFolder folder;
  const std::string path = folder.Path() + "/c.xml";
  ASSERT_TRUE(ReplaceTextFile(path, u"old", TextFileForm::Unicode));
  ASSERT_TRUE(ReplaceTextFile(path, u"new", TextFileForm::Unicode));
  // The bare read keeps the mark, which shows up as the first character.
  EXPECT_EQ(ReadBareUtf16File(path), u"\xFEFFnew");
  // The disk fills up half-way through the new text: the file stays, no temporary file is left.
  storage::testing::FailWritesAfter(3);
  EXPECT_FALSE(ReplaceTextFile(path, u"lost", TextFileForm::Unicode));
  // Lifts the write limit, which would otherwise still hold for the stamp written below.
  storage::testing::FailWritesAfter(-1);
  EXPECT_EQ(ReadBareUtf16File(path), u"\xFEFFnew");
  // The one entry is c.xml itself; the empty braces stand for the end iterator.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
  EXPECT_FALSE(ReplaceTextFile(folder.Path() + "/missing/d.xml", u"x", TextFileForm::BareUtf16));
  ASSERT_TRUE(ReplaceTextFile(folder.Path() + "/stamp", u"20240510", TextFileForm::BareUtf16));
  // BareUtf16 writes no mark, so eight digits make 16 bytes. Each digit has a literal of its own
  // because \0 followed by a digit would be read as one octal escape.
  EXPECT_EQ(ReadFile(folder.Path() + "/stamp"), std::string("2\0" "0\0" "2\0" "4\0" "0\0" "5\0" "1\0" "0\0", 16));
}

} // namespace
} // namespace pathwarden
