#pragma once
// The catalogue store's three index files: counted maps of length-prefixed UTF-16 texts or of
// 32-bit pairs, little-endian, in the framework's archive form (platform/archive).
//
//   string map: count, then count pairs of texts (key, value)
//   lookup map: count, then count pairs of a 32-bit hash and a signed 32-bit file number
//   ID index: the map package ID -> GUID, then GUID -> package ID; time index: package ID ->
//   modification time; lookup index: the lookup map.
//
// Readers bound every count and length by the bytes left; a repeated key keeps the last value.

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace catalog {

/// Package IDs, GUIDs and times are kept as UTF-16 text, as the index files hold them.
using StringMap = std::unordered_map<std::u16string, std::u16string>;
using LookupMap = std::unordered_map<std::int32_t, std::int32_t>;

/// The bytes of `maps` back to back, each a string map. Throws std::bad_alloc.
std::vector<std::uint8_t> EncodeStringMaps(std::span<const StringMap* const> maps);
/// The bytes of a lookup map.
std::vector<std::uint8_t> EncodeLookupMap(const LookupMap& map);

/// Reads `maps.size()` string maps from `bytes` into the maps (entries are added; the caller
/// empties them first). Returns an empty text, or what is wrong and where ("a wide string of
/// 9 units at offset 12 runs past the end"); the maps may hold part of the entries then.
std::string DecodeStringMaps(std::span<const std::uint8_t> bytes, std::span<StringMap* const> maps);
/// Reads a lookup map from `bytes` into `map`, as DecodeStringMaps.
std::string DecodeLookupMap(std::span<const std::uint8_t> bytes, LookupMap& map);

/// The whole file, or false (with `error`) when it cannot be opened or read.
bool ReadIndexFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error);

} // namespace catalog
