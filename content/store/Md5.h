#pragma once
// MD5 message digests (RFC 1321) and their text form: 32 lower-case hexadecimal digits.

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace store {

/// The 16 bytes of a digest, in digest order.
using Md5Digest = std::array<std::uint8_t, 16>;

/// Digest state fed in pieces of any size. [one thread at a time]
class Md5 {
 public:
  Md5();

  /// Feeds `bytes`; full 64-byte blocks are transformed as they fill.
  void Update(std::span<const std::uint8_t> bytes);

  /// Appends the padding and the bit count and returns the digest. The state is spent: feed
  /// nothing more afterwards.
  Md5Digest Finish();

 private:
  void Transform(const std::uint8_t* block);

  std::array<std::uint32_t, 4> m_state;
  std::uint64_t m_bitCount = 0;
  std::array<std::uint8_t, 64> m_buffer{};
  std::size_t m_buffered = 0;
};

/// Finishes `state` and formats its digest as digest text. [one thread at a time]
std::string Md5ToHex(Md5& state);

/// The digest text of a whole digest.
std::string DigestToHex(const Md5Digest& digest);

/// The digest text of the whole file at `path`, read in chunks. Throws std::system_error
/// (with the errno value) when the file cannot be opened or read. [any thread]
std::string HashFileMd5(const std::string& path);

} // namespace store
