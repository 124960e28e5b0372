#pragma once
// Thread error information: a failing method leaves an IErrorInfo that describes the failure
// (SetErrorInfo), and its caller picks it up once (GetErrorInfo). One slot per thread, shared
// by the program and every module it loads.

#include "platform/com/Bstr.h"
#include "platform/com/ComPtr.h"

#include <string_view>

struct IErrorInfo : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{1CF2B120-547D-101B-8E65-08002B2BD119}");

  /// The interface that defined the error (GUID_NULL when none).
  virtual HRESULT GetGUID(GUID* guid) = 0;
  /// The ProgID of the class that raised the error, as a new BSTR.
  virtual HRESULT GetSource(BSTR* source) = 0;
  /// What went wrong, as a new BSTR.
  virtual HRESULT GetDescription(BSTR* description) = 0;
  /// Help file path (always empty here).
  virtual HRESULT GetHelpFile(BSTR* helpFile) = 0;
  /// Help context id (always 0 here).
  virtual HRESULT GetHelpContext(DWORD* helpContext) = 0;

 protected:
  ~IErrorInfo() = default;
};

inline constexpr IID IID_IErrorInfo = IErrorInfo::kIid;

/// Makes `errorInfo` (may be null: clears) the error information of the calling thread,
/// replacing what was there. `reserved` must be 0. S_OK. [any thread]
HRESULT SetErrorInfo(ULONG reserved, IErrorInfo* errorInfo);

/// Hands out the calling thread's error information and clears the slot: S_OK and the object
/// (one reference), or S_FALSE and nullptr when there is none. E_POINTER for a null pointer.
/// [any thread]
HRESULT GetErrorInfo(ULONG reserved, IErrorInfo** errorInfo);

namespace com {

/// A new error information object with the given source ProgID, description (UTF-8) and
/// interface id. Throws std::bad_alloc. [any thread]
ComPtr<IErrorInfo> MakeErrorInfo(std::string_view source, std::string_view description,
                                 const GUID& interfaceId = GUID{});

/// Sets a new error information object on the calling thread (MakeErrorInfo + SetErrorInfo);
/// out of memory leaves the slot cleared. Never throws. [any thread]
void SetThreadError(std::string_view source, std::string_view description,
                    const GUID& interfaceId = GUID{}) noexcept;

/// The description of the calling thread's error information, taking it out of the slot;
/// empty when there is none. [any thread]
std::string TakeThreadErrorDescription();

} // namespace com
