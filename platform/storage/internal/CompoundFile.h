#pragma once
// Reading and writing a whole storage tree in the compound file format (512-byte sectors)
// through libgsf.

#include "platform/storage/internal/Element.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace storage::internal {

/// The compound file of `root` (its class and every storage's class, every stream's bytes).
/// S_OK, or STG_E_INSUFFICIENTMEMORY / STG_E_WRITEFAULT when the writer failed.
HRESULT WriteCompoundFile(const Element& root, std::vector<std::uint8_t>& bytes);

/// Writes the compound file of `root` straight into the open file `fd` from its current
/// position, never holding the whole file in memory. S_OK, or the STG_E_* code of the first
/// failed write (STG_E_MEDIUMFULL for a full disk).
HRESULT WriteCompoundFile(const Element& root, int fd);

/// Reads a compound file into `root` (a storage element, filled only when the whole read
/// succeeds). The structure is checked first (CheckCompoundFile): STG_E_INVALIDHEADER for bytes
/// that are not a compound file, STG_E_DOCFILECORRUPT for a broken one; `error` says why.
HRESULT ReadCompoundFile(std::span<const std::uint8_t> bytes, Element& root, std::string& error);

} // namespace storage::internal
