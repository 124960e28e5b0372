#pragma once
// Opening and creating root storages: compound files on disk, in a stream, or in memory.
// Every function checks its arguments first (STG_E_INVALIDPOINTER, STG_E_INVALIDFLAG), then
// answers S_OK with a new root in *storage, or a failure with *storage null. Root modes:
// STGM_READ, STGM_WRITE or STGM_READWRITE, any sharing flag (one process owns a file; two
// processes are not kept apart), STGM_CREATE, STGM_TRANSACTED (see TreeStorage.h).
// Opening a file that is no compound file answers STG_E_INVALIDHEADER, a broken one
// STG_E_DOCFILECORRUPT; storage::LastStorageError() then says why.

#include "platform/com/Storage.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

/// Creates a compound file at `path` (UTF-8 of the wide path), written at once (empty) and
/// at every commit through a temporary file renamed over it. An existing file without
/// STGM_CREATE: STG_E_FILEALREADYEXISTS. A null path makes a new file in the temporary folder
/// (its name in Stat). Needs write access (STG_E_INVALIDFLAG otherwise).
HRESULT StgCreateDocfile(const OLECHAR* path, DWORD mode, DWORD reserved, IStorage** storage);

/// Opens the compound file at `path`. Missing: STG_E_FILENOTFOUND. `priority` and `snbExclude`
/// must be null.
HRESULT StgOpenStorage(const OLECHAR* path, IStorage* priority, DWORD mode, void* snbExclude,
                       DWORD reserved, IStorage** storage);

namespace storage {

/// A new, empty root whose compound file is the whole content of `stream` (written there at
/// every commit, replacing what it held).
HRESULT StgCreateDocfileOnStream(IStream* stream, DWORD mode, IStorage** storage);

/// Opens the compound file that is the whole content of `stream`; commits write it back.
HRESULT StgOpenStorageOnStream(IStream* stream, DWORD mode, IStorage** storage);

/// Opens a read-write root over a copy of `bytes` (a compound file), saved nowhere; its
/// content is taken out with SaveStorageToBytes.
HRESULT OpenStorageOnBytes(std::span<const std::uint8_t> bytes, DWORD mode, IStorage** storage);

/// The compound file of any storage (it and everything below it, as if it were a root).
HRESULT SaveStorageToBytes(IStorage* storage, std::vector<std::uint8_t>& bytes);

/// Why the last failed open or create on this thread failed. [this thread]
const std::string& LastStorageError();

} // namespace storage
