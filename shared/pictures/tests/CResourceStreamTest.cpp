/*
 * Checks a read-only stream over a block of memory through its IStream interface: reading to the
 * end, the limits of seeking, cloning and the answers of Stat. Each test starts with a fresh
 * stream over 32 bytes whose values equal their offsets, so a byte that was read also tells where
 * it came from.
 */
#include "shared/pictures/CResourceStream.h"

#include "platform/com/ComPtr.h"
#include "platform/com/Storage.h"
#include "platform/com/TaskMemory.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>

using pictures::CResourceStream;

namespace {

struct StreamFixture : testing::Test {
  // Declared before the stream, so the memory outlives the fixture's reference to the stream that
  // reads it.
  std::array<std::uint8_t, 32> block{};
  com::ComPtr<IStream> stream;
  void SetUp() override {
    std::iota(block.begin(), block.end(), std::uint8_t{0});
    stream = com::ComPtr<IStream>(new CResourceStream(block.data(), block.size()));
  }
  ULONGLONG Position() {
    ULONGLONG at = 0;
    // A move of 0 from the current position reports the position without changing it.
    EXPECT_EQ(stream->Seek(0, STREAM_SEEK_CUR, &at), S_OK);
    return at;
  }
};

} // namespace

TEST_F(StreamFixture, ReadsToTheEndThenAnswersSFalse) {
  std::uint8_t buffer[40] = {};
  ULONG read = 0;
  EXPECT_EQ(stream->Read(buffer, 20, &read), S_OK);
  EXPECT_EQ(read, 20u);
  EXPECT_EQ(stream->Read(buffer, 20, &read), S_OK);
  // Only 12 of the 32 bytes are left after the first 20. A short read is still S_OK; S_FALSE comes
  // once nothing at all is left.
  EXPECT_EQ(read, 12u);
  EXPECT_EQ(buffer[11], 31);
  EXPECT_EQ(stream->Read(buffer, 20, &read), S_FALSE);
  EXPECT_EQ(read, 0u);
  EXPECT_EQ(stream->Write(buffer, 1, nullptr), STG_E_ACCESSDENIED);
  EXPECT_EQ(stream->SetSize(4), STG_E_ACCESSDENIED);
  EXPECT_EQ(stream->Revert(), STG_E_ACCESSDENIED);
  EXPECT_EQ(stream->Commit(0), E_NOTIMPL);
}

// Positions 0 to 32 are allowed, the end included. From 5, a move of 27 reaches 32 and succeeds,
// while 28 is refused and leaves the position at 5. The last row uses an origin that is none of
// the three known ones.
TEST_F(StreamFixture, SeeksStayInsideTheBlock) {
  struct Row {
    LONGLONG from;  // position before
    LONGLONG move;
    DWORD origin;
    HRESULT expected;
    ULONGLONG after;
  };
  const Row rows[] = {
      {5, 32, STREAM_SEEK_SET, S_OK, 32},
      {5, 33, STREAM_SEEK_SET, STG_E_INVALIDFUNCTION, 5},
      {5, -1, STREAM_SEEK_SET, STG_E_INVALIDFUNCTION, 5},
      {5, 27, STREAM_SEEK_CUR, S_OK, 32},
      {5, 28, STREAM_SEEK_CUR, STG_E_INVALIDFUNCTION, 5},
      {5, -5, STREAM_SEEK_CUR, S_OK, 0},
      {5, -6, STREAM_SEEK_CUR, STG_E_INVALIDFUNCTION, 5},
      {5, 0, STREAM_SEEK_END, S_OK, 32},
      {5, 1, STREAM_SEEK_END, STG_E_INVALIDFUNCTION, 5},
      {5, -32, STREAM_SEEK_END, S_OK, 0},
      {5, -33, STREAM_SEEK_END, STG_E_INVALIDFUNCTION, 5},
      {5, 0, 3, STG_E_INVALIDFUNCTION, 5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "move " << row.move << " from origin " << row.origin);
    ASSERT_EQ(stream->Seek(row.from, STREAM_SEEK_SET, nullptr), S_OK);
    EXPECT_EQ(stream->Seek(row.move, row.origin, nullptr), row.expected);
    EXPECT_EQ(Position(), row.after);
  }
  // At exactly the size the next read finds nothing.
  ASSERT_EQ(stream->Seek(32, STREAM_SEEK_SET, nullptr), S_OK);
  std::uint8_t byte = 0;
  // Starts at 7 so that the 0 expected below must have been written by the call.
  ULONG read = 7;
  EXPECT_EQ(stream->Read(&byte, 1, &read), S_FALSE);
  EXPECT_EQ(read, 0u);
}

TEST_F(StreamFixture, CloneStartsWhereTheOriginalIsAndMovesApart) {
  std::uint8_t buffer[10];
  ASSERT_EQ(stream->Read(buffer, 10, nullptr), S_OK);
  com::ComPtr<IStream> clone;
  ASSERT_EQ(stream->Clone(clone.Put()), S_OK);
  std::uint8_t byte = 0;
  ASSERT_EQ(clone->Read(&byte, 1, nullptr), S_OK);
  EXPECT_EQ(byte, 10);
  ASSERT_EQ(clone->Read(buffer, 5, nullptr), S_OK);
  // The clone has read six bytes by now and stands at 16, while the original is still at 10.
  EXPECT_EQ(Position(), 10u);
  ASSERT_EQ(stream->Read(&byte, 1, nullptr), S_OK);
  EXPECT_EQ(byte, 10);
}

TEST_F(StreamFixture, StatNamesNothingOrAnEmptyName) {
  STATSTG stat;
  EXPECT_EQ(stream->Stat(nullptr, STATFLAG_DEFAULT), STG_E_INVALIDPOINTER);
  EXPECT_EQ(stream->Stat(&stat, 2), STG_E_INVALIDFLAG);
  ASSERT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
  EXPECT_EQ(stat.pwcsName, nullptr);
  EXPECT_EQ(stat.type, STGTY_STREAM);
  EXPECT_EQ(stat.cbSize, 32u);
  EXPECT_EQ(stat.grfMode, 0x20u);
  EXPECT_GT(stat.mtime, 0);
  EXPECT_EQ(stat.mtime, stat.atime);
  ASSERT_EQ(stream->Stat(&stat, STATFLAG_DEFAULT), S_OK);
  ASSERT_NE(stat.pwcsName, nullptr);
  EXPECT_EQ(stat.pwcsName[0], L'\0');
  // The name is allocated for the caller even when it is empty, so the caller has to free it.
  CoTaskMemFree(stat.pwcsName);

  com::ComPtr<ISequentialStream> sequential;
  EXPECT_EQ(stream.As(sequential), S_OK);
}
