#pragma once
// IPropertyBag and IPersistPropertyBag: how a container hands a control the parameters a page
// gives it. The container's bag answers Read by name; the control reads its properties from
// it in its own order in Load.

#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"

/// A set of named values that a control reads its properties from.
struct IPropertyBag : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{55272A00-42CB-11CE-8135-00AA004BB851}");

  /// Copies the value named `name` (case-blind) into *value: as it is stored when value->vt is
  /// VT_EMPTY, else converted to value->vt. E_POINTER for a null argument; E_INVALIDARG when
  /// the bag has no such value; the conversion's failure (value unchanged) otherwise.
  /// `errorLog` is not used.
  virtual HRESULT Read(LPCOLESTR name, VARIANT* value, IUnknown* errorLog) = 0;

 protected:
  ~IPropertyBag() = default;
};

/// A control that initialises itself from a property bag.
struct IPersistPropertyBag : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{37D84F60-42CB-11CE-8135-00AA004BB851}");

  /// Reads the control's properties from `bag`, each in the control's order; a value that
  /// is missing or does not convert keeps the property as it is. E_POINTER for a null bag.
  virtual HRESULT Load(IPropertyBag* bag, IUnknown* errorLog) = 0;

 protected:
  ~IPersistPropertyBag() = default;
};
