#pragma once
// The host's own page reaches the host object through this interface.

#include "platform/com/Unknown.h"

namespace synthhost {
class CMyDoc;
}

/// The host object's own page reaches the object behind the interfaces (same module only).
struct ISynthDocAccess : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{E037671D-CC0C-448C-B34A-11B063AAA0D0}");
  virtual HRESULT GetDocument(synthhost::CMyDoc** document) = 0;

 protected:
  ~ISynthDocAccess() = default;
};
