#pragma once
// How the store reports failed file calls: one table for opening, reading and writing a file,
// one for creating a file to write.

#include "platform/com/HResult.h"

namespace store {

/// The code for `error` (an errno value) from opening, reading or writing a file:
/// STG_E_FILENOTFOUND, kTooManyOpenFiles, STG_E_ACCESSDENIED, STG_E_MEDIUMFULL, or
/// E_UNEXPECTED for any other cause. [any thread]
HRESULT FileErrorCode(int error);

/// The code for `error` from creating a file to write: STG_E_FILENOTFOUND (the folder is
/// missing), kTooManyOpenFiles, STG_E_ACCESSDENIED, STG_E_FILEALREADYEXISTS, or E_UNEXPECTED.
/// [any thread]
HRESULT CreateFileErrorCode(int error);

} // namespace store
