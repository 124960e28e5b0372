/*
 * Serves IStream calls from the byte vector of a shared Element; a stream itself holds only its
 * position and mode. Streams on the same Element therefore see each other's changes at once.
 * Reading, writing, seeking and resizing first pass CheckLive, because an Element can be removed
 * while streams still hold it. Changes mark the tree dirty when there is one. The free functions
 * create streams on an Element of their own, without a tree, and read an IStream back into a
 * vector.
 */
#include "platform/storage/MemoryStream.h"

#include "platform/com/Border.h"
#include "platform/com/Storage.h"
#include "platform/storage/internal/Element.h"
#include "platform/storage/internal/StreamOps.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace storage {

namespace {

// STGM_READWRITE passes both this test and the next, since each rules out just the one opposite
// access value.
bool CanRead(DWORD mode) { return (mode & 3) != STGM_WRITE; }
bool CanWrite(DWORD mode) { return (mode & 3) != STGM_READ; }

// Streams are held in one vector; past this size a stream no longer fits a 32-bit length.
constexpr ULONGLONG kMaxStreamSize = std::numeric_limits<std::uint32_t>::max();

} // namespace

MemoryStream::MemoryStream(std::shared_ptr<internal::Element> element,
                           std::shared_ptr<internal::TreeState> tree, DWORD mode)
    : m_element(std::move(element)), m_tree(std::move(tree)), m_mode(mode) {
  // Paired with the decrement in the destructor, so openCount is the number of live streams on the
  // element, clones included.
  ++m_element->openCount;
}

MemoryStream::~MemoryStream() { --m_element->openCount; }

HRESULT MemoryStream::CheckLive() const {
  // The shared pointers keep the memory valid after a removal or the root's release, so these
  // flags are what ends the stream's use. A stream without a tree depends on the removed flag
  // alone.
  if (m_element->removed || (m_tree && m_tree->rootReleased)) return STG_E_REVERTED;
  return S_OK;
}

HRESULT MemoryStream::Read(void* buffer, ULONG cb, ULONG* read) {
  if (read) *read = 0;
  if (HRESULT hr = CheckLive(); FAILED(hr)) return hr;
  if (!buffer && cb) return STG_E_INVALIDPOINTER;
  if (!CanRead(m_mode)) return STG_E_ACCESSDENIED;
  const auto& bytes = m_element->bytes;
  // The position may lie past the end, after SetSize for example. With 10 bytes and position 12
  // this gives 0, where the plain unsigned subtraction would wrap to a huge count.
  const ULONGLONG available = m_position < bytes.size() ? bytes.size() - m_position : 0;
  const ULONG n = static_cast<ULONG>(std::min<ULONGLONG>(cb, available));
  // With nothing to copy, buffer may be null, which memcpy must not be given.
  if (n) std::memcpy(buffer, bytes.data() + m_position, n);
  m_position += n;
  if (read) *read = n;
  return S_OK;
}

HRESULT MemoryStream::Write(const void* buffer, ULONG cb, ULONG* written) {
  if (written) *written = 0;
  if (HRESULT hr = CheckLive(); FAILED(hr)) return hr;
  if (!buffer && cb) return STG_E_INVALIDPOINTER;
  if (!CanWrite(m_mode)) return STG_E_ACCESSDENIED;
  // An empty write past the end must neither grow the stream nor mark the tree dirty.
  if (cb == 0) return S_OK;
  if (m_position + cb > kMaxStreamSize) return STG_E_MEDIUMFULL;
  return com::CallAtBorder([&] {
    auto& bytes = m_element->bytes;
    // A gap before the position is filled with zeros: 4 bytes, position 10 and cb 2 give size 12
    // with bytes 4 to 9 zero. Resizing comes first, so if it throws, the position, *written and
    // the dirty flag are unchanged.
    if (bytes.size() < m_position + cb) bytes.resize(m_position + cb);
    std::memcpy(bytes.data() + m_position, buffer, cb);
    m_position += cb;
    if (written) *written = cb;
    if (m_tree) m_tree->dirty = true;
  });
}

HRESULT MemoryStream::Seek(LONGLONG move, DWORD origin, ULONGLONG* newPosition) {
  if (HRESULT hr = CheckLive(); FAILED(hr)) return hr;
  return internal::SeekPosition(move, origin, m_position, newPosition, [this](ULONGLONG& size) {
    size = m_element->bytes.size();
    return S_OK;
  });
}

HRESULT MemoryStream::SetSize(ULONGLONG newSize) {
  if (HRESULT hr = CheckLive(); FAILED(hr)) return hr;
  if (!CanWrite(m_mode)) return STG_E_ACCESSDENIED;
  if (newSize > kMaxStreamSize) return STG_E_MEDIUMFULL;
  return com::CallAtBorder([&] {
    // New bytes are zeros, and the position stays where it was even if the stream now ends before
    // it.
    m_element->bytes.resize(newSize);
    if (m_tree) m_tree->dirty = true;
  });
}

HRESULT MemoryStream::CopyTo(IStream* target, ULONGLONG cb, ULONGLONG* read, ULONGLONG* written) {
  if (read) *read = 0;
  if (written) *written = 0;
  if (HRESULT hr = CheckLive(); FAILED(hr)) return hr;
  if (!target) return STG_E_INVALIDPOINTER;
  if (!CanRead(m_mode)) return STG_E_ACCESSDENIED;
  const auto& bytes = m_element->bytes;
  const ULONGLONG available = m_position < bytes.size() ? bytes.size() - m_position : 0;
  // Only what is there now: a stream copied onto its own end stops where it ended.
  return internal::CopyInPieces(*this, *target, std::min(cb, available), 1 << 20, read, written);
}

// Writes go straight into the element, so there is nothing to flush here, and Revert undoes
// nothing; both only report whether the stream is live.
HRESULT MemoryStream::Commit(DWORD) { return CheckLive(); }
HRESULT MemoryStream::Revert() { return CheckLive(); }
HRESULT MemoryStream::LockRegion(ULONGLONG, ULONGLONG, DWORD) { return STG_E_INVALIDFUNCTION; }
HRESULT MemoryStream::UnlockRegion(ULONGLONG, ULONGLONG, DWORD) { return STG_E_INVALIDFUNCTION; }

HRESULT MemoryStream::Stat(STATSTG* statstg, DWORD statFlag) {
  if (HRESULT hr = CheckLive(); FAILED(hr)) return hr;
  return internal::FillStat(*m_element, m_element->name, m_mode, statFlag, statstg);
}

HRESULT MemoryStream::Clone(IStream** stream) {
  if (!stream) return STG_E_INVALIDPOINTER;
  *stream = nullptr;
  if (HRESULT hr = CheckLive(); FAILED(hr)) return hr;
  return com::CallAtBorder([&] {
    // The clone shares the bytes but not the position: it starts at the same place, then each
    // stream moves on its own.
    auto clone = com::MakeObject<MemoryStream>(m_element, m_tree, m_mode);
    clone->m_position = m_position;
    *stream = clone.Detach();
  });
}

// The span points into the element's vector, so a Write or SetSize that resizes it, through
// whichever stream, can leave the span dangling.
std::span<const std::uint8_t> MemoryStream::Bytes() const { return m_element->bytes; }

// The temporary vector binds to the rvalue overload, not to the span one.
HRESULT CreateMemoryStream(IStream** stream) { return CreateMemoryStream(std::vector<std::uint8_t>(), stream); }

HRESULT CreateMemoryStream(std::span<const std::uint8_t> bytes, IStream** stream) {
  if (!stream) return E_POINTER;
  *stream = nullptr;
  std::vector<std::uint8_t> copy;
  // The caller's bytes are copied once; the move below then picks the vector overload, which takes
  // them over without a second copy.
  const HRESULT copied = com::CallAtBorder([&] { copy.assign(bytes.begin(), bytes.end()); });
  return FAILED(copied) ? copied : CreateMemoryStream(std::move(copy), stream);
}

HRESULT CreateMemoryStream(std::vector<std::uint8_t>&& bytes, IStream** stream) {
  if (!stream) return E_POINTER;
  *stream = nullptr;
  return com::CallAtBorder([&] {
    auto element = std::make_shared<internal::Element>();
    element->bytes = std::move(bytes);
    *stream = com::MakeObject<MemoryStream>(std::move(element), nullptr,
                                            STGM_READWRITE | STGM_SHARE_EXCLUSIVE)
                  .Detach();
  });
}

HRESULT ReadWholeStream(IStream* stream, std::vector<std::uint8_t>& bytes) {
  if (!stream) return E_POINTER;
  STATSTG stat;
  ULONGLONG saved = 0;
  HRESULT hr = stream->Stat(&stat, STATFLAG_NONAME);
  if (SUCCEEDED(hr)) hr = stream->Seek(0, STREAM_SEEK_CUR, &saved);
  if (SUCCEEDED(hr)) hr = stream->Seek(0, STREAM_SEEK_SET, nullptr);
  if (FAILED(hr)) return hr;
  // The whole content is fetched by a single Read, whose length is a 32-bit ULONG.
  if (stat.cbSize > kMaxStreamSize) return STG_E_MEDIUMFULL;
  hr = com::CallAtBorder([&] { bytes.resize(stat.cbSize); });
  ULONG got = 0;
  if (SUCCEEDED(hr) && !bytes.empty()) {
    hr = stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &got);
    // Read may succeed with fewer bytes than asked; here that counts as a failure, since the rest
    // of the vector was not filled.
    if (SUCCEEDED(hr) && got != bytes.size()) hr = STG_E_READFAULT;
  }
  // Puts the caller's position back after a failed resize or read too. Its own result is ignored,
  // so hr still tells how the read went.
  stream->Seek(static_cast<LONGLONG>(saved), STREAM_SEEK_SET, nullptr);
  return hr;
}

} // namespace storage
