/*
 * Turns errno values into the store's result codes with two stateless tables. Only the first has a
 * code for a full disk, only the second for an existing file.
 */
#include "content/store/FileErrors.h"

#include "content/store/StoreCodes.h"

#include <cerrno>

namespace store {

HRESULT FileErrorCode(int error) {
  switch (error) {
    case ENOENT:
    // ENOTDIR means a parent in the path is no folder, so the file cannot exist either.
    case ENOTDIR:
      return STG_E_FILENOTFOUND;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
      return STG_E_ACCESSDENIED;
    case ENOSPC:
    case EDQUOT:
      return STG_E_MEDIUMFULL;
    default:
      return E_UNEXPECTED;
  }
}

HRESULT CreateFileErrorCode(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return STG_E_FILENOTFOUND;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
      return STG_E_ACCESSDENIED;
    case EEXIST:
      return STG_E_FILEALREADYEXISTS;
    default:
      return E_UNEXPECTED;
  }
}

} // namespace store
