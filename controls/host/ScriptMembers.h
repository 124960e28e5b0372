#pragma once
// IScriptMembers: a control's scripting members (its dispatch properties and methods) as the
// container reaches them for page script: a table of names and dispatch ids, property reads
// and writes, and method calls, all with VARIANT values.

#include "platform/com/HResult.h"
#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"

#include <span>

/// The result for a dispatch id the control does not have.
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = MakeHResult(0x80020003);

namespace pagehost {

enum class ScriptMemberKind { Property, Method };

/// One scripting member: its name as page script spells it, its dispatch id, its kind and
/// the type of its value (a property's value, a method's result).
struct ScriptMember {
  const char* name;
  LONG dispId;
  ScriptMemberKind kind;
  VARTYPE type;
};

/// GetMembers over a control's static member table.
inline HRESULT ListMembers(std::span<const ScriptMember> table, const ScriptMember** members, UINT* count) {
  if (!members || !count) return E_POINTER;
  *members = table.data();
  *count = static_cast<UINT>(table.size());
  return S_OK;
}

} // namespace pagehost

struct IScriptMembers : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{A7F2C3D8-5B16-4C9E-B0D4-6E81F2A9C357}");

  /// The members in their dispatch order; the table lives as long as the control. [UI thread]
  virtual HRESULT GetMembers(const pagehost::ScriptMember** members, UINT* count) = 0;
  /// Reads property `dispId` into *value (cleared first). DISP_E_MEMBERNOTFOUND for no such
  /// property. [UI thread]
  virtual HRESULT GetProperty(LONG dispId, VARIANT* value) = 0;
  /// Writes property `dispId`; `value` already has the member's type. The control's own
  /// result (S_FALSE for a refused value), DISP_E_MEMBERNOTFOUND for no such property.
  /// [UI thread]
  virtual HRESULT PutProperty(LONG dispId, const VARIANT* value) = 0;
  /// Calls method `dispId` with `count` arguments; *result receives its value.
  /// DISP_E_MEMBERNOTFOUND for no such method. [UI thread]
  virtual HRESULT CallMethod(LONG dispId, const VARIANT* arguments, UINT count, VARIANT* result) = 0;

 protected:
  ~IScriptMembers() = default;
};
