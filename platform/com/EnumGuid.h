#pragma once
// IEnumGUID: an enumerator of GUIDs.

#include "platform/com/Unknown.h"

struct IEnumGUID : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{0002E000-0000-0000-C000-000000000046}");

  /// Copies up to `count` GUIDs into `items`; *fetched (may be null when `count` is 1) gets
  /// the number copied. S_OK when all were copied, S_FALSE when fewer.
  virtual HRESULT Next(ULONG count, GUID* items, ULONG* fetched) = 0;
  /// Skips `count` GUIDs; S_FALSE when fewer were left.
  virtual HRESULT Skip(ULONG count) = 0;
  /// Back to the first GUID.
  virtual HRESULT Reset() = 0;
  /// A new enumerator at the same position.
  virtual HRESULT Clone(IEnumGUID** copy) = 0;

 protected:
  ~IEnumGUID() = default;
};
