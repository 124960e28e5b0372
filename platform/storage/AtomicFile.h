#pragma once
// Replacing a file's whole content safely: the bytes go to a temporary file beside the target,
// which is flushed to disk and renamed over the target, so a failure at any point leaves the
// old file as it was.

#include "platform/com/HResult.h"
#include "platform/storage/core/DiskWrites.h"  // the test faults of every save

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace storage {

/// Writes `bytes` as the new content of `path`. S_OK; STG_E_PATHNOTFOUND when the folder
/// does not exist, STG_E_ACCESSDENIED when it cannot be written, STG_E_MEDIUMFULL or
/// STG_E_WRITEFAULT when writing fails (the temporary file is removed). [any thread]
HRESULT ReplaceFileContent(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

/// Makes a copy of the file `source` the new content of `target` in the same way (the copy is
/// written beside `target`, flushed and renamed over it). S_OK; STG_E_FILENOTFOUND when
/// `source` is missing, STG_E_READFAULT when it cannot be read, else the codes of
/// ReplaceFileContent; on failure `target` is unchanged and no temporary file stays. [any thread]
HRESULT ReplaceFileWithCopy(const std::filesystem::path& target, const std::filesystem::path& source);

/// Reads a whole file. S_OK, STG_E_FILENOTFOUND, STG_E_ACCESSDENIED or STG_E_READFAULT.
HRESULT ReadFileContent(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes);

} // namespace storage
