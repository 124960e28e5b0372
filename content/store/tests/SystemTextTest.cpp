// The machine description: byte counts in units, which drives count, and the four sections.
#include "content/store/SystemText.h"

#include <gtest/gtest.h>

namespace store {
namespace {

// A count moves to the next unit above 1000, yet is divided by 1024: 1000 stays in bytes, while
// 1001 becomes 0.98 and prints as "1.0KB". TB is the last unit, so 5 << 50 prints as 5120TB.
TEST(SystemText, FormatsByteCountsInTheLargestFittingUnit) {
  const struct {
    std::uint64_t count;
    int decimals;
    const char* text;
  } cases[] = {{1536, 2, "1.50KB"}, {999, 2, "999.00bytes"}, {1000, 0, "1000bytes"},
               {1001, 1, "1.0KB"}, {3ull << 30, 2, "3.00GB"}, {5ull << 50, 0, "5120TB"}};
  for (const auto& c : cases) EXPECT_EQ(FormatBytes(c.count, c.decimals), c.text);
}

TEST(SystemText, OnlyLocalFixedBlockDevicesAreDrives) {
  // Stands in for the query about removable devices. It matches only names without "/dev/", so the
  // sdb1 row also checks that the prefix is stripped before the call.
  const auto removable = [](std::string_view name) { return name.starts_with("sdb"); };
  EXPECT_TRUE(IsFixedDrive("/dev/sda1", removable));
  EXPECT_TRUE(IsFixedDrive("/dev/nvme0n1p2", removable));
  EXPECT_TRUE(IsFixedDrive("/dev/mapper/vg-root", removable));  // a logical volume
  EXPECT_FALSE(IsFixedDrive("/dev/disk/by-id/usb", removable));
  EXPECT_FALSE(IsFixedDrive("/dev/sdb1", removable));        // a removable stick
  EXPECT_FALSE(IsFixedDrive("server:/export", removable));   // a network share
  EXPECT_FALSE(IsFixedDrive("tmpfs", removable));
  EXPECT_FALSE(IsFixedDrive("/dev/loop3", removable));
  EXPECT_FALSE(IsFixedDrive("/dev/sr0", removable));
}

TEST(SystemText, SectionsEndTheirLines) {
  const std::string processor = GetProcessorText();
  ASSERT_TRUE(processor.ends_with("\r\n"));
  EXPECT_TRUE(GetOsText().ends_with("\r\n"));
  const std::string memory = GetMemoryText();
  // rfind with position 0 can match only at the start, which makes it a prefix test.
  EXPECT_EQ(memory.rfind("Physical Memory: ", 0), 0u);
  EXPECT_NE(memory.find("\r\nPaging File: "), std::string::npos);
  EXPECT_NE(memory.find("\r\nVirtual Memory: "), std::string::npos);
  // The processor text comes first and must read the same in two separate calls.
  EXPECT_EQ(GetSystemText().rfind(processor, 0), 0u);
  EXPECT_LE(GetProcessorBrandText().size(), 48u);
}

} // namespace
} // namespace store
