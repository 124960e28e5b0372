/*
 * Converts the "Root" header to and from 12 little-endian bytes, word by word, whatever the
 * machine's own byte order.
 */
#include "project/ProjectRoot.h"

#include "project/StorageIo.h"

#include <array>

namespace project {
namespace {

// Each byte is widened before its shift: as an int, a byte of 128 or more shifted by 24 would
// reach the sign bit.
std::uint32_t Word(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}

void PutWord(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

} // namespace

bool ReadProjectRoot(IStorage* root, ProjectRoot& out) {
  com::ComPtr<IStream> stream = OpenChildStream(root, L"Root");
  std::array<std::uint8_t, 12> bytes{};
  ULONG read = 0;
  // Read can succeed with fewer bytes than asked for, so the count is tested too; `out` changes
  // only after all 12 arrived.
  if (!stream || FAILED(stream->Read(bytes.data(), 12, &read)) || read != 12) return false;
  out = {Word(&bytes[0]), Word(&bytes[4]), Word(&bytes[8])};
  return true;
}

HRESULT WriteProjectRoot(IStorage* root, const ProjectRoot& header) {
  com::ComPtr<IStream> stream = CreateChildStream(root, L"Root");
  if (!stream) return E_FAIL;
  std::array<std::uint8_t, 12> bytes{};
  PutWord(&bytes[0], header.reserved);
  PutWord(&bytes[4], header.songCount);
  PutWord(&bytes[8], header.audioCount);
  return WriteAll(stream.Get(), bytes) ? S_OK : E_FAIL;
}

} // namespace project
