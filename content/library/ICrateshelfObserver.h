#pragma once
// An observer of package library changes: the library calls ReportChange with one change
// type (1 catalogue merged, 2 package installed, 4 package purchased, 8 package played) when
// the type is in the mask the observer registered with. Called while the library holds its
// observer lock, so ReportChange must not register or deregister observers.

#include "platform/com/Unknown.h"

struct ICrateshelfObserver : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{E206D3A9-DD1F-4DCB-B54C-D15270F574AD}");

  virtual HRESULT ReportChange(LONG changeType) = 0;

 protected:
  ~ICrateshelfObserver() = default;
};
