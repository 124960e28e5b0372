/*
 * Encodes and decodes numbers, lengths, counts and strings for the archive. The typed operators
 * and string methods pass through Write and Read, which check the mode, advance m_position and
 * turn a refused or short transfer into an exception. String readers compare the stored length
 * with the bytes left before allocating, fill a local buffer and replace the caller's string only
 * after the read has succeeded. Once Close has run, Write and Read throw.
 */
#include "platform/archive/CArchive.h"

#include "platform/com/WideText.h"
#include "platform/sys/CodePage.h"

#include <bit>
#include <cstring>

// The byte-order branches below know only these two orders; a mixed-endian machine would fall into
// one of them and store wrong bytes.
static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big);

namespace {

constexpr WORD kCountEscape = 0xFFFF;
constexpr BYTE kByteLengthEscape = 0xFF;
constexpr WORD kWordLengthEscape = 0xFFFF;
// A two-byte length must stay below this marker, so a length of 0xFFFE already takes the four-byte
// form.
constexpr WORD kWideMarker = 0xFFFE;

/// Throws endOfFile unless `bytes` more can be read from `archive`. Every value read passes
/// this check, so what is read is put into words only when it fails: "a value of 4 bytes",
/// "a wide string of 3 units".
void EnsureAmount(const CArchive& archive, std::uint64_t bytes, const char* kind, std::uint64_t amount,
                  const char* unit) {
  if (bytes > archive.BytesLeft()) {
    archive.EnsureAvailable(bytes, std::string(kind) + " of " + std::to_string(amount) + " " + unit);
  }
}

/// Swaps the two bytes of every unit: between the stored little-endian order and a
/// big-endian machine's (only a big-endian build calls it).
[[maybe_unused]] void SwapUnitBytes(std::u16string& units) {
  for (char16_t& unit : units) unit = static_cast<char16_t>((unit >> 8) | (unit << 8));
}

} // namespace

CArchive::CArchive(archive::ByteSink& sink) : m_mode(store), m_sink(&sink) {}

CArchive::CArchive(archive::ByteSource& source) : m_mode(load), m_source(&source) {}

// Serves both directions, since reversing the bytes twice restores them. For size 4 a big-endian
// build swaps bytes 0 and 3, then 1 and 2; a single byte stays as it is. The buffers must not
// overlap.
void CArchive::ToLittleEndian(const void* from, void* to, std::size_t size) {
  std::memcpy(to, from, size);
  if constexpr (std::endian::native == std::endian::big) {
    auto* b = static_cast<std::uint8_t*>(to);
    for (std::size_t i = 0; i < size / 2; ++i) std::swap(b[i], b[size - 1 - i]);
  }
}

void CArchive::Fail(CArchiveException::Cause cause, std::string message) const {
  throw CArchiveException(cause, std::move(message), m_position);
}

void CArchive::NeedStoring() const {
  if (m_closed) Fail(CArchiveException::genericException, "the archive is closed");
  if (!IsStoring()) Fail(CArchiveException::readOnly, "store operation on a loading archive");
}

void CArchive::NeedLoading() const {
  if (m_closed) Fail(CArchiveException::genericException, "the archive is closed");
  if (!IsLoading()) Fail(CArchiveException::writeOnly, "load operation on a storing archive");
}

void CArchive::Close() {
  if (m_closed) return;
  // Set before the flush, so a second Close after a failed flush returns quietly instead of
  // flushing again.
  m_closed = true;
  if (IsStoring()) {
    if (!m_sink->Flush()) Fail(CArchiveException::genericException, "flushing the archive failed");
  } else {
    m_source->Finish();
  }
}

std::uint64_t CArchive::BytesLeft() const { return IsLoading() ? m_source->Remaining() : 0; }

void CArchive::EnsureAvailable(std::uint64_t bytes, std::string_view what) const {
  const std::uint64_t left = BytesLeft();
  if (bytes > left) {
    Fail(CArchiveException::endOfFile, std::string(what) + " needs " + std::to_string(bytes) +
                                           " bytes, " + std::to_string(left) + " left");
  }
}

void CArchive::Write(const void* data, std::size_t size) {
  NeedStoring();
  // An empty value does not reach the sink, so its data may be null, but the mode has still been
  // checked.
  if (size == 0) return;
  if (!m_sink->Write(data, size)) Fail(CArchiveException::genericException, "writing failed");
  m_position += size;
}

void CArchive::Read(void* data, std::size_t size) {
  NeedLoading();
  if (size == 0) return;
  // A value that does not fit is refused before the source is read, so the position stays at the
  // value's start.
  EnsureAmount(*this, size, "a value", size, "bytes");
  const std::size_t got = m_source->Read(data, size);
  // Counts the bytes actually delivered even when they are too few, so the error below carries the
  // place where the source stopped.
  m_position += got;
  if (got != size) Fail(CArchiveException::endOfFile, "the byte source ended early");
}

// Picks the shortest form: 254 gives FE, 255 gives FF FF 00, and 65534 gives FF FF FF FE FF 00 00.
// A wide string of 3 units starts FF FE FF 03.
void CArchive::WriteLength(std::uint64_t length, bool wide) {
  if (wide) *this << kByteLengthEscape << kWideMarker;
  if (length < kByteLengthEscape) {
    *this << static_cast<BYTE>(length);
  } else if (length < kWideMarker) {
    *this << kByteLengthEscape << static_cast<WORD>(length);
  } else if (length <= 0xFFFFFFFFu) {
    *this << kByteLengthEscape << kWordLengthEscape << static_cast<DWORD>(length);
  } else {
    Fail(CArchiveException::genericException, "a string of 4 GB or more cannot be stored");
  }
}

std::uint64_t CArchive::ReadLength(bool& wide) {
  wide = false;
  BYTE b = 0;
  *this >> b;
  if (b < kByteLengthEscape) return b;
  WORD w = 0;
  *this >> w;
  if (w == kWideMarker) {
    wide = true;
    *this >> b;
    if (b < kByteLengthEscape) return b;
    *this >> w;
  }
  // The first marker was consumed above and the length form started again, so a marker here can
  // only be a repeated one.
  if (w == kWideMarker) Fail(CArchiveException::genericException, "a second wide-string marker");
  if (w < kWordLengthEscape) return w;
  DWORD d = 0;
  *this >> d;
  return d;
}

CArchive& CArchive::operator<<(std::string_view text) {
  WriteLength(text.size(), false);
  Write(text.data(), text.size());
  return *this;
}

CArchive& CArchive::operator>>(std::string& text) {
  bool wide = false;
  const std::uint64_t length = ReadLength(wide);
  if (wide) Fail(CArchiveException::badClass, "a wide string where a byte string was expected");
  EnsureAmount(*this, length, "a string", length, "bytes");
  std::string value(length, '\0');
  Read(value.data(), value.size());
  text = std::move(value);
  return *this;
}

void CArchive::WriteWideString(std::u16string_view text) {
  WriteLength(text.size(), true);
  // The units go in one write: as they are in memory on a little-endian machine, else each
  // swapped first.
  if constexpr (std::endian::native == std::endian::little) {
    Write(text.data(), text.size() * sizeof(char16_t));
  } else {
    std::u16string swapped(text);
    SwapUnitBytes(swapped);
    Write(swapped.data(), swapped.size() * sizeof(char16_t));
  }
}

void CArchive::ReadWideString(std::u16string& text) {
  bool wide = false;
  const std::uint64_t length = ReadLength(wide);
  if (!wide) Fail(CArchiveException::badClass, "a byte string where a wide string was expected");
  ReadUnits(length, text);
}

// Expects the marker and length to be consumed already. The length comes from at most a DWORD, so
// doubling it cannot overflow 64 bits; 3 units need 6 bytes.
void CArchive::ReadUnits(std::uint64_t length, std::u16string& text) {
  EnsureAmount(*this, length * 2, "a wide string", length, "units");
  std::u16string value(length, u'\0');
  Read(value.data(), value.size() * sizeof(char16_t));
  if constexpr (std::endian::native == std::endian::big) SwapUnitBytes(value);
  text = std::move(value);
}

void CArchive::ReadString(std::u16string& text) {
  bool wide = false;
  const std::uint64_t length = ReadLength(wide);
  if (wide) {
    ReadUnits(length, text);
    return;
  }
  EnsureAmount(*this, length, "a string", length, "bytes");
  std::string bytes(length, '\0');
  Read(bytes.data(), bytes.size());
  text = com::ToUtf16(sys::WideFromLegacy(bytes));
}

// 65534 is stored as FE FF, while 65535 equals the escape and becomes FF FF FF FF 00 00.
void CArchive::WriteCount(std::uint64_t count) {
  if (count < kCountEscape) {
    *this << static_cast<WORD>(count);
  } else if (count <= 0xFFFFFFFFu) {
    *this << kCountEscape << static_cast<DWORD>(count);
  } else {
    Fail(CArchiveException::genericException, "a count of 2^32 or more cannot be stored");
  }
}

// The element size is unknown here, so the caller has to compare the count with BytesLeft before
// allocating.
DWORD CArchive::ReadCount() {
  WORD w = 0;
  *this >> w;
  if (w != kCountEscape) return w;
  DWORD d = 0;
  *this >> d;
  return d;
}
