#pragma once
// Status codes of the package store.

#include "platform/com/HResult.h"

namespace store {

/// No customer identifier is stored.
inline constexpr HRESULT kNoCustomerGuid = MakeHResult(0xC1000001);
/// The package, its archive, its manifest or the requested member is missing or damaged.
inline constexpr HRESULT kPackageMissing = MakeHResult(0xC1000003);
/// Too many files are open (the storage code the store reports for EMFILE and ENFILE).
inline constexpr HRESULT kTooManyOpenFiles = MakeHResult(0x80030004);

/// The ProgID that error information of the store names as its source.
inline constexpr const char* kStoreSource = "security.SecurityOb";

} // namespace store
