#pragma once
// Content data files read and written as whole streams.

#include "platform/com/Stream.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace storage {
class PendingFile;
}

namespace store {

/// A new memory stream at position 0 holding a copy of `bytes`. E_UNEXPECTED for no bytes
/// (the store hands out no empty streams), E_OUTOFMEMORY. [any thread]
HRESULT BytesToStream(std::span<const std::uint8_t> bytes, IStream** stream);
/// As above, taking the bytes over instead of copying them.
HRESULT BytesToStream(std::vector<std::uint8_t>&& bytes, IStream** stream);

/// Reads the whole file at `path` into a new memory stream at position 0. STG_E_INVALIDNAME
/// for an empty path, STG_E_INVALIDPOINTER for a null `stream` (otherwise *stream is set to
/// null first), E_UNEXPECTED for an empty file, the FileErrorCode of a failed open or read.
/// [any thread]
HRESULT ReadFileToStream(const std::string& path, IStream** stream);

/// Writes the whole content of `stream` (from position 0, whatever its seek pointer) as the
/// file at `path`. The bytes go to a temporary file in the target's folder that is flushed and
/// then renamed over the target (`overwrite` non-zero) or linked in only where no file of that
/// name exists (`overwrite` 0), so the target is either untouched or wholly replaced, also when
/// the process dies half-way. STG_E_INVALIDNAME, STG_E_INVALIDPOINTER; STG_E_FILEALREADYEXISTS
/// when `overwrite` is 0 and the file exists; E_UNEXPECTED for an empty or unreadable stream
/// (nothing written); the STG_E_* code of a failed creation or publication (STG_E_FILENOTFOUND
/// for a missing folder); FileErrorCode of a failed write. A replaced file keeps its permission
/// bits. [any thread]
HRESULT WriteStreamToFile(const std::string& path, IStream* stream, BOOL overwrite);

/// The first half of WriteStreamToFile: the whole content of `stream` written to `temporary`,
/// a new pending file of `path`, which the caller publishes (overwrite set). The codes of
/// WriteStreamToFile up to the publication. [any thread]
HRESULT WriteStreamToPendingFile(const std::string& path, IStream* stream, storage::PendingFile& temporary);

/// The same for `bytes` (not empty): written to `temporary`, a new pending file of `path`,
/// which the caller flushes and publishes. [any thread]
HRESULT WriteBytesToPendingFile(const std::string& path, std::span<const std::uint8_t> bytes,
                                storage::PendingFile& temporary);

} // namespace store
