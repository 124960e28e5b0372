#pragma once
// IMixerPageMode: the mixer page's private interface, through which the host switches the
// page to the compact layout before it activates it.

#include "platform/com/Guid.h"
#include "platform/com/Unknown.h"

namespace mixerui {

struct IMixerPageMode : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{61466B20-022E-452E-B8F9-8935EFA6B4E6}");
  /// Nonzero: the compact layout, without a vertical scroll bar. S_OK.
  virtual HRESULT SetCompactMode(BOOL compact) = 0;

 protected:
  ~IMixerPageMode() = default;
};

} // namespace mixerui
