#pragma once
// The manager's part of a saved file, the stream "Leafwarden": the address of the page shown,
// then up to two window entries (the navigator's, then the main frame's). Numbers are 32-bit
// little-endian, texts UTF-16LE with their terminator, each after its byte length:
//   URL length, URL; per entry: name length (10), name ("Nav2" or "Main"), record size (88),
//   the window record (22 signed 32-bit fields), title length, title.
// Reading stops quietly where the stream ends early or an entry's record size is not 88: what
// was read before stays usable. Every length is checked against the bytes left.

#include "platform/com/Storage.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pages {

/// The stream's name in the saved file's root storage.
inline constexpr wchar_t kManagerStreamName[] = L"Leafwarden";
/// The entry names: the navigator tool window ("Navc" is read too) and the main frame.
inline constexpr char kNavigatorEntryName[] = "Nav2";
inline constexpr char kMainEntryName[] = "Main";
/// The fields of a window record; field 6 (the title's place) means nothing in the file.
inline constexpr std::size_t kWindowRecordFields = 22;
inline constexpr std::size_t kWindowRecordTitleField = 6;

/// One window entry: its name, its record and its title (UTF-8, empty for none).
struct SavedWindowEntry {
  std::string name;
  std::array<std::int32_t, kWindowRecordFields> record{};
  std::string title;

  friend bool operator==(const SavedWindowEntry&, const SavedWindowEntry&) = default;
};

/// What the stream holds: the page address (UTF-8, empty when none) and the window entries
/// in the order written.
struct ManagerStreamContent {
  std::string url;
  std::vector<SavedWindowEntry> windows;
};

/// What loading a saved file takes from the stream: the page address and the main frame's
/// entry; a navigator entry before it is read past.
struct SavedLayout {
  std::string url;
  std::optional<SavedWindowEntry> mainWindow;

  friend bool operator==(const SavedLayout&, const SavedLayout&) = default;
};

/// The stream's bytes for `content`.
std::vector<std::uint8_t> ManagerStreamBytes(const ManagerStreamContent& content);

/// Reads `bytes` as a manager stream, as far as they go.
SavedLayout ParseManagerStream(std::span<const std::uint8_t> bytes);

/// Creates the stream in `storage` (replacing one there) and writes `content`. S_OK; E_FAIL
/// when the stream cannot be made or written.
HRESULT WriteManagerStream(IStorage* storage, const ManagerStreamContent& content);

/// The layout in the stream of `storage`; none when the storage has no such stream.
std::optional<SavedLayout> ReadManagerStream(IStorage* storage);

} // namespace pages
