/*
 * Turns the page address and window entries into the bytes of one stream and back. Writing builds
 * the complete byte vector first and hands it to the stream in a single call. Reading does the
 * reverse: it fetches the whole stream, then walks it with a cursor whose reads give none when too
 * few bytes are left. The parser returns at the first such failure, or at an entry it does not
 * know, with the fields filled so far.
 */
#include "content/pages/saved/ManagerStream.h"

#include "content/pages/TextCompare.h"
#include "platform/com/ComPtr.h"
#include "platform/com/WideText.h"
#include "platform/storage/MemoryStream.h"

namespace pages {

namespace {

// 22 fields of 4 bytes make 88, the one record size the reader accepts.
constexpr std::uint32_t kWindowRecordBytes = kWindowRecordFields * 4;
constexpr char kOldNavigatorEntryName[] = "Navc";

// Writes the lowest byte first on any machine: 88 becomes 58 00 00 00 in hexadecimal.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

/// A text's byte length, then its UTF-16LE units with the terminator; only the length 0 for
/// an empty text when `emptyHasNoBytes`.
void PutText(std::vector<std::uint8_t>& out, const std::string& text, bool emptyHasNoBytes) {
  if (text.empty() && emptyHasNoBytes) return PutU32(out, 0);
  const std::u16string units = com::ToUtf16(com::FromUtf8(text));
  // Counts bytes and includes the terminator: "Main" has 4 units, so (4 + 1) * 2 = 10. Without
  // `emptyHasNoBytes`, an empty text takes length 2, the terminator alone.
  PutU32(out, static_cast<std::uint32_t>((units.size() + 1) * 2));
  for (const char16_t unit : units) {
    out.push_back(static_cast<std::uint8_t>(unit));
    out.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  out.push_back(0);
  out.push_back(0);
}

/// Reads the stream front to back; every read fails once the bytes run out.
class StreamCursor {
 public:
  // The bytes are only viewed, so they must outlive the cursor.
  explicit StreamCursor(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

  std::optional<std::uint32_t> U32() {
    const auto bytes = Take(4);
    if (!bytes) return std::nullopt;
    return static_cast<std::uint32_t>((*bytes)[0]) | static_cast<std::uint32_t>((*bytes)[1]) << 8 |
           static_cast<std::uint32_t>((*bytes)[2]) << 16 | static_cast<std::uint32_t>((*bytes)[3]) << 24;
  }
  /// A text after its byte length, up to its first terminator; none when the bytes run out.
  std::optional<std::string> Text() {
    const auto length = U32();
    if (!length) return std::nullopt;
    const auto bytes = Take(*length);
    if (!bytes) return std::nullopt;
    std::u16string units;
    // An odd last byte is dropped: length 3 gives one unit. Take has already moved past the full
    // length, so stopping at an early terminator still leaves the cursor at the next field.
    for (std::size_t i = 0; i + 1 < bytes->size(); i += 2) {
      const auto unit = static_cast<char16_t>((*bytes)[i] | (*bytes)[i + 1] << 8);
      if (unit == 0) break;
      units.push_back(unit);
    }
    return com::ToUtf8(com::FromUtf16(units));
  }
  std::optional<std::span<const std::uint8_t>> Take(std::uint64_t count) {
    // Compares with the bytes left, not with a sum that might overflow. The position never passes
    // the end, so the subtraction cannot wrap. A refused read leaves the position where it was.
    if (count > m_bytes.size() - m_position) return std::nullopt;
    const auto taken = m_bytes.subspan(m_position, static_cast<std::size_t>(count));
    m_position += static_cast<std::size_t>(count);
    return taken;
  }

 private:
  std::span<const std::uint8_t> m_bytes;
  std::size_t m_position = 0;
};

/// The record and title of an entry whose name was read; none when its record size is not
/// 88 or the stream ends inside the record. A title cut short is left empty.
std::optional<SavedWindowEntry> ReadEntryBody(StreamCursor& cursor, std::string name) {
  const auto size = cursor.U32();
  // A record of another size is not skipped, so nothing behind it is read either.
  if (!size || *size != kWindowRecordBytes) return std::nullopt;
  SavedWindowEntry entry;
  entry.name = std::move(name);
  for (std::int32_t& field : entry.record) {
    const auto value = cursor.U32();
    if (!value) return std::nullopt;
    field = static_cast<std::int32_t>(*value);
  }
  entry.title = cursor.Text().value_or(std::string());
  return entry;
}

} // namespace

std::vector<std::uint8_t> ManagerStreamBytes(const ManagerStreamContent& content) {
  std::vector<std::uint8_t> out;
  PutText(out, content.url, true);
  for (const SavedWindowEntry& entry : content.windows) {
    PutText(out, entry.name, false);
    PutU32(out, kWindowRecordBytes);
    // The title's field is written as 0 whatever the record holds, so a stray pointer value cannot
    // get into the file.
    for (std::size_t i = 0; i < kWindowRecordFields; ++i)
      PutU32(out, i == kWindowRecordTitleField ? 0 : static_cast<std::uint32_t>(entry.record[i]));
    PutText(out, entry.title, true);
  }
  return out;
}

SavedLayout ParseManagerStream(std::span<const std::uint8_t> bytes) {
  SavedLayout layout;
  StreamCursor cursor(bytes);
  const auto url = cursor.Text();
  // An empty address is not a failure: length 0 gives an empty text, and the entries after it are
  // still read. Only a missing or cut address ends here.
  if (!url) return layout;
  layout.url = *url;
  std::optional<std::string> name = cursor.Text();
  if (name && (EqualsIgnoringCase(*name, kNavigatorEntryName) || EqualsIgnoringCase(*name, kOldNavigatorEntryName))) {
    // The navigator's entry is read past, not applied.
    if (!ReadEntryBody(cursor, *name)) return layout;
    name = cursor.Text();
  }
  // `name` is now the first entry's, or the second's after a navigator. Any other name leaves the
  // main frame's entry empty, even if a "Main" follows it.
  if (name && EqualsIgnoringCase(*name, kMainEntryName)) layout.mainWindow = ReadEntryBody(cursor, *name);
  return layout;
}

HRESULT WriteManagerStream(IStorage* storage, const ManagerStreamContent& content) {
  com::ComPtr<IStream> stream;
  if (!storage ||
      FAILED(storage->CreateStream(kManagerStreamName, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                                   stream.Put())) ||
      !stream)
    return E_FAIL;
  const std::vector<std::uint8_t> bytes = ManagerStreamBytes(content);
  ULONG written = 0;
  // A write that succeeds but stores fewer bytes counts as failed too.
  if (FAILED(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written)) || written != bytes.size())
    return E_FAIL;
  return S_OK;
}

std::optional<SavedLayout> ReadManagerStream(IStorage* storage) {
  com::ComPtr<IStream> stream;
  if (!storage ||
      FAILED(storage->OpenStream(kManagerStreamName, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.Put())) ||
      !stream)
    return std::nullopt;
  std::vector<std::uint8_t> bytes;
  // A stream that is there but cannot be read gives an empty layout; none is kept for a storage
  // without the stream.
  if (FAILED(storage::ReadWholeStream(stream.Get(), bytes))) return SavedLayout{};
  return ParseManagerStream(bytes);
}

} // namespace pages
