#pragma once
// Helpers of the system store tests: an item's stream bytes, a store file built by hand, and a
// command run for its output.

#include "app/store/CStoreItem.h"

#include <cstdint>
#include <string>
#include <vector>

namespace app::test {

/// The bytes `item` stores.
std::vector<std::uint8_t> StoredBytes(CStoreItem& item);
/// Loads `item` from `bytes`; false when the archive fails.
bool LoadFromBytes(CStoreItem& item, const std::vector<std::uint8_t>& bytes);

/// A compound file with the given sub-storages, each holding the named streams with their
/// bytes, written to `path`.
struct StreamSpec {
  std::wstring storage;
  std::wstring stream;  ///< empty: only the sub-storage (or, with `nested`, a child storage)
  std::vector<std::uint8_t> bytes;
  std::wstring nested = {};  ///< a sub-storage to make inside `storage`
};
void WriteStoreFile(const std::string& path, const std::vector<StreamSpec>& elements);

/// Runs `command` with the shell and returns its standard output.
std::string RunCommand(const std::string& command);

} // namespace app::test
