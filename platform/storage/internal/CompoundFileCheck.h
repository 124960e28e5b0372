#pragma once
// Checks the structure of a compound file before anything else reads it: the header, the
// sector allocation table and its index (DIFAT), the directory chain, the directory tree and
// every stream's sector chain (in the big or the mini stream). A file that passes refers only
// to sectors inside itself, has no chain or tree cycles and no stream longer than its chain,
// so a reader can trust its sizes and links.

#include "platform/com/HResult.h"

#include <cstdint>
#include <span>
#include <string>

namespace storage::internal {

/// S_OK for a sound file; STG_E_INVALIDHEADER when the bytes do not start as a compound file
/// (no signature, unknown version or sector size); STG_E_DOCFILECORRUPT for broken sectors,
/// chains or directory entries. `error` says what and where ("FAT chain of stream 3 loops at
/// sector 7").
HRESULT CheckCompoundFile(std::span<const std::uint8_t> bytes, std::string& error);

} // namespace storage::internal
