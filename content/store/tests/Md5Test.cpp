// Our MD5 digests: the reference vectors, pieces of any size, and agreement with md5sum.
#include "content/store/Md5.h"
#include "content/store/tests/TestPackage.h"
#include "platform/sys/tests/TestFolder.h"

#include <gtest/gtest.h>

#include <random>
#include <system_error>

namespace store {
namespace {

using testing::DigestOf;

// Each text goes in through one Update call. The empty text checks the padding alone, and the
// 80-digit text is the one row longer than a 64-byte block, so it carries state from one block
// into the next.
TEST(Md5, MatchesTheReferenceVectors) {
  const struct {
    const char* text;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DigestOf(c.text), c.digest);
  }
}

TEST(Md5, PiecesOfAnySizeGiveTheSameDigest) {
  std::string bytes(1000, '\0');
  std::mt19937 random(7);
  // The cast keeps the low 8 bits of each random number, and the fixed seed repeats the same bytes
  // on every run.
  for (char& c : bytes) c = static_cast<char>(random());
  const std::string whole = DigestOf(bytes);
  // Lengths around the padding boundary (55, 56, 63, 64 bytes) and pieces that straddle blocks.
  for (std::size_t piece : {1u, 7u, 55u, 56u, 63u, 64u, 65u, 333u}) {
    SCOPED_TRACE(piece);
    Md5 digest;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
      // The last piece is cut to what remains: with pieces of 333 the 1000 bytes arrive as 333,
      // 333, 333 and 1.
      const std::size_t n = std::min(piece, bytes.size() - at);
      digest.Update({reinterpret_cast<const std::uint8_t*>(bytes.data()) + at, n});
    }
    EXPECT_EQ(Md5ToHex(digest), whole);
  }
}

TEST(Md5, HashFileAgreesWithMd5sum) {
  if (!testing::HaveProgram("md5sum")) GTEST_SKIP() << "md5sum is not installed (coreutils)";
  sys::test::TestFolder folder;
  std::mt19937 random(11);
  for (std::size_t size : {0u, 1u, 56u, 64u, 1023u, 1024u, 1025u, 300000u}) {
    SCOPED_TRACE(size);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    const std::string path = folder.Path() + "/data.bin";
    testing::WriteBytes(path, bytes);
    // md5sum prints 32 hex digits and then the file name, so the cut leaves the digest alone. Had
    // the command printed nothing, the empty text would fail the comparison.
    const std::string theirs = testing::RunCommand("md5sum '" + path + "'").substr(0, 32);
    EXPECT_EQ(HashFileMd5(path), theirs);
  }
  // A file that cannot be opened must throw, as an empty file has a valid digest of its own.
  EXPECT_THROW(HashFileMd5(folder.Path() + "/missing.bin"), std::system_error);
}

} // namespace
} // namespace store
