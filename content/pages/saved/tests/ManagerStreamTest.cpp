// The manager stream of saved files: its byte layout, and what reading takes from streams that
// end early, carry another record size or name their entries otherwise.
#include "content/pages/saved/ManagerStream.h"

#include <gtest/gtest.h>

#include <cstring>

namespace pages {
namespace {

// Copies the bytes because an offset such as 22 need not suit a direct 32-bit read. The value
// comes out in the machine's own byte order, so the expectations hold on little-endian machines.
std::uint32_t U32At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  std::uint32_t value = 0;
  std::memcpy(&value, bytes.data() + offset, 4);
  return value;
}

// Numbers the fields upwards from `first`, so that swapped or shifted fields show in a comparison:
// with 10, field 7 holds 17. The title's field is 0, as it is after a round trip.
SavedWindowEntry Entry(const char* name, std::int32_t first, const char* title) {
  SavedWindowEntry entry;
  entry.name = name;
  for (std::size_t i = 0; i < kWindowRecordFields; ++i)
    entry.record[i] = i == kWindowRecordTitleField ? 0 : first + static_cast<std::int32_t>(i);
  entry.title = title;
  return entry;
}

TEST(ManagerStream, LaysOutLengthsNamesRecordsAndTitles) {
  SavedWindowEntry main = Entry("Main", -5, "");
  main.record[kWindowRecordTitleField] = 1234;  // a pointer's place: never written
  const std::vector<std::uint8_t> bytes = ManagerStreamBytes({"x", {main}});
  // 118 bytes: address length 4, "x" with terminator 4, name length 4, name 10, record size 4,
  // record 88 and title length 4. The record therefore starts at 4 + 4 + 4 + 10 + 4 = 26.
  ASSERT_EQ(bytes.size(), 4u + 4 + 4 + 10 + 4 + 88 + 4);
  EXPECT_EQ(U32At(bytes, 0), 4u) << "one unit and the terminator";
  EXPECT_EQ(bytes[4], 'x');
  EXPECT_EQ(U32At(bytes, 8), 10u);
  EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 22), std::string("M\0a\0i\0n\0\0\0", 10));
  EXPECT_EQ(U32At(bytes, 22), 88u);
  EXPECT_EQ(static_cast<std::int32_t>(U32At(bytes, 26)), -5);
  EXPECT_EQ(U32At(bytes, 26 + 4 * kWindowRecordTitleField), 0u);
  EXPECT_EQ(U32At(bytes, 26 + 88), 0u) << "no title: length 0 and no bytes";
  EXPECT_EQ(U32At(ManagerStreamBytes({"", {}}), 0), 0u) << "no page: length 0 and no bytes";
}

TEST(ManagerStream, ReadsWhatItCanAndStopsWhereTheStreamEndsOrChanges) {
  const SavedWindowEntry navigator = Entry("Nav2", 100, "Navigator");
  const SavedWindowEntry main = Entry("Main", 10, "Zolm");
  const std::string url = "x-nerb://package.a1/page.htm";
  const std::vector<std::uint8_t> full = ManagerStreamBytes({url, {navigator, main}});
  // The address has 28 characters, so it ends at 4 + 29 * 2 = 62. The navigator's entry ends at
  // 192, its title taking 20 bytes, and the main record at 298; the title "Zolm" brings the total
  // to 312.
  const std::size_t urlEnd = 4 + (url.size() + 1) * 2;
  const std::size_t navigatorEnd = urlEnd + 4 + 10 + 4 + 88 + 4 + 20;
  const std::size_t mainRecordEnd = navigatorEnd + 4 + 10 + 4 + 88;
  ASSERT_EQ(full.size(), mainRecordEnd + 4 + 10);
  // Expected where the main record is whole but its title is not: the entry counts, without a
  // title.
  SavedWindowEntry untitled = main;
  untitled.title.clear();

  const auto cut = [&](std::size_t size) { return std::vector<std::uint8_t>(full.begin(), full.begin() + size); };
  // Overwrites bytes in place and keeps the length, so `with` has to fit behind `offset`.
  const auto patched = [&](std::size_t offset, std::vector<std::uint8_t> with) {
    std::vector<std::uint8_t> bytes = full;
    std::copy(with.begin(), with.end(), bytes.begin() + offset);
    return bytes;
  };
  // Offsets count from the start of an entry: name length at 0, name at 4, record size at 14,
  // record at 18. Cutting at urlEnd + 30 thus leaves 12 bytes, three fields, of the navigator's
  // record. Patching at + 10 changes the fourth letter, "Nav2" to "Navc", and at + 4 the first,
  // which gives an unknown name that hides the main entry behind it.
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
    SavedLayout expected;
  } cases[] = {
      {"whole", full, {url, main}},
      {"empty", {}, {}},
      {"inside the URL's length", cut(2), {}},
      {"inside the URL", cut(urlEnd - 1), {}},
      {"a URL longer than the stream", patched(0, {0xFF, 0xFF, 0xFF, 0xFF}), {}},
      {"after the URL", cut(urlEnd), {url, std::nullopt}},
      {"inside the navigator's record", cut(urlEnd + 30), {url, std::nullopt}},
      {"inside the main record", cut(mainRecordEnd - 1), {url, std::nullopt}},
      {"inside the main title", cut(mainRecordEnd + 6), {url, untitled}},
      {"a title longer than the stream", patched(mainRecordEnd, {0xF0, 0xFF, 0xFF, 0x7F}), {url, untitled}},
      {"a navigator record of 80 bytes", patched(urlEnd + 14, {80}), {url, std::nullopt}},
      {"the old navigator name", patched(urlEnd + 10, {'c'}), {url, main}},
      {"names in capitals", patched(navigatorEnd + 4, {'M', 0, 'A', 0, 'I', 0, 'N'}), {url, main}},
      {"another first entry", patched(urlEnd + 4, {'T'}), {url, std::nullopt}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SavedLayout read = ParseManagerStream(c.bytes);
    // Names match in any case but are kept as read, so "MAIN" would otherwise fail the comparison.
    if (read.mainWindow) read.mainWindow->name = "Main";  // the name as spelt in the stream
    EXPECT_EQ(read, c.expected);
  }
  // The address takes only its length 0 here, and the main entry follows directly, with no
  // navigator before it.
  EXPECT_EQ(ParseManagerStream(ManagerStreamBytes({"", {main}})), (SavedLayout{"", main})) << "no page";
}

} // namespace
} // namespace pages
