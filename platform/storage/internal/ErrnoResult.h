#pragma once
// The storage result code for a failed file call's errno.

#include "platform/com/HResult.h"

#include <cerrno>

namespace storage::internal {

/// Maps the errno of a failed file call to an STG_E_* code; `otherwise` for any other error.
inline HRESULT FromErrno(int error, HRESULT otherwise) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return STG_E_PATHNOTFOUND;
    case EACCES:
    case EPERM:
    case EROFS: return STG_E_ACCESSDENIED;
    case ENOSPC:
    case EDQUOT: return STG_E_MEDIUMFULL;
    default: return otherwise;
  }
}

} // namespace storage::internal
