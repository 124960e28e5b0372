/*
 * Checks that a chunk queue returns its bytes in the order they were put in, whatever the sizes of
 * writes and reads, and that it reports its end only after Flush(true) and once it has been read
 * empty.
 */
#include "content/pathwarden/CChunkQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace pathwarden {
namespace {

std::string ReadAll(CChunkQueue& queue, std::size_t step) {
  std::string out;
  char buffer[4096];
  while (std::size_t n = queue.Read(buffer, std::min(step, sizeof buffer))) out.append(buffer, n);
  return out;
}

TEST(CChunkQueue, DeliversAppendedBytesInOrderAcrossChunks) {
  CChunkQueue queue;
  std::string expected;
  for (int i = 0; i < 300; ++i) {
    const std::string piece = "piece " + std::to_string(i) + ";";
    queue.Append(piece.data(), piece.size());
    expected += piece;
  }
  const std::string large(3000, 'L');  // larger than a chunk: a chunk of its own
  queue.Append(large.data(), large.size());
  // Reserve returns room that the caller fills itself; these bytes must follow those of Append.
  std::memcpy(queue.Reserve(3), "end", 3);
  expected += large + "end";
  EXPECT_FALSE(queue.AtEnd());
  queue.Flush(true);
  // Reads of 77 bytes do not line up with the pieces, so they also end inside them.
  EXPECT_EQ(ReadAll(queue, 77), expected);
  EXPECT_TRUE(queue.AtEnd());
}

TEST(CChunkQueue, IsNotAtItsEndBeforeTheLastFlush) {
  CChunkQueue queue;
  queue.Append("ab", 2);
  queue.Flush(false);
  EXPECT_EQ(ReadAll(queue, 10), "ab");
  // Empty is not the end here: more data could still follow Flush(false).
  EXPECT_FALSE(queue.AtEnd());
  queue.Flush(true);
  EXPECT_TRUE(queue.AtEnd());
}

} // namespace
} // namespace pathwarden
