#pragma once
// Small interfaces and objects shared by the component tests.

#include "platform/com/ComObject.h"

namespace comtest {

struct ICounter : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{3F0C6A52-77E1-4C0B-9D55-1B0E0F6A1C21}");
  virtual LONG Next() = 0;
};

class Counter final : public com::ComObject<ICounter> {
 public:
  LONG Next() override { return ++m_value; }

 private:
  LONG m_value = 0;
};

} // namespace comtest
