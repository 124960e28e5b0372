/*
 * Converts the index maps to archive bytes and back, and reads an index file whole into memory.
 * The encoders write through an archive into a memory sink and return its bytes. The decoders hand
 * their reading loop to Decode, which runs it under a guard and gives back text: empty for
 * success, otherwise the failure.
 */
#include "content/catalog/IndexFiles.h"

#include "platform/archive/ArchiveGuard.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/MemoryBytes.h"

#include <fstream>
#include <iterator>

namespace catalog {
namespace {

/// Runs `read` over a loading archive of `bytes`; the failure's message with its offset.
template <class Read>
std::string Decode(std::span<const std::uint8_t> bytes, Read&& read) {
  archive::MemorySource source(bytes);
  CArchive in(source);
  const archive::Result result = archive::Guard([&] { read(in); });
  if (result) {
    return {};
  }
  // The archive outlives the guarded call, so its position still tells where reading stopped.
  return result.message + " at offset " + std::to_string(in.Position());
}

void WriteStringMap(CArchive& out, const StringMap& map) {
  out.WriteCount(map.size());
  for (const auto& [key, value] : map) {
    out.WriteWideString(key);
    out.WriteWideString(value);
  }
}

} // namespace

std::vector<std::uint8_t> EncodeStringMaps(std::span<const StringMap* const> maps) {
  archive::MemorySink sink;
  {
    // The inner scope closes and destroys the archive before the sink's bytes are taken.
    CArchive out(sink);
    for (const StringMap* map : maps) {
      WriteStringMap(out, *map);
    }
    out.Close();
  }
  return sink.Take();
}

std::vector<std::uint8_t> EncodeLookupMap(const LookupMap& map) {
  archive::MemorySink sink;
  {
    CArchive out(sink);
    out.WriteCount(map.size());
    // An unordered map has no fixed order, so equal maps may encode to different bytes.
    for (const auto& [hash, fileNumber] : map) {
      // The hash travels as its unsigned bit pattern and is cast back on reading: -1 is written as
      // 0xFFFFFFFF and returns as -1.
      out << static_cast<std::uint32_t>(hash) << fileNumber;
    }
    out.Close();
  }
  return sink.Take();
}

std::string DecodeStringMaps(std::span<const std::uint8_t> bytes, std::span<StringMap* const> maps) {
  return Decode(bytes, [&](CArchive& in) {
    // Nothing marks where one map ends, so the maps must come in the number and order they were
    // encoded in.
    for (StringMap* map : maps) {
      // No room is reserved for the count: each pair is read, and bounded, on its own.
      for (DWORD left = in.ReadCount(); left > 0; --left) {
        std::u16string key;
        std::u16string value;
        in.ReadWideString(key);
        in.ReadWideString(value);
        (*map)[std::move(key)] = std::move(value);
      }
    }
  });
}

std::string DecodeLookupMap(std::span<const std::uint8_t> bytes, LookupMap& map) {
  return Decode(bytes, [&](CArchive& in) {
    for (DWORD left = in.ReadCount(); left > 0; --left) {
      std::uint32_t hash = 0;
      std::int32_t fileNumber = 0;
      in >> hash >> fileNumber;
      map[static_cast<std::int32_t>(hash)] = fileNumber;
    }
  });
}

bool ReadIndexFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = path + ": cannot open the index file";
    return false;
  }
  // Replaces whatever the caller's buffer held; an empty file succeeds with no bytes.
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (file.bad()) {
    error = path + ": cannot read the index file";
    return false;
  }
  return true;
}

} // namespace catalog
