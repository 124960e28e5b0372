#pragma once
// The outgoing interface of the navigation manager: navigation event codes, URLs offered
// before they are navigated, and the view's progress. Implemented by its hosts.

#include "platform/com/Bstr.h"
#include "platform/com/Unknown.h"

/// Navigation event codes of OnNavEvent.
enum NavEventCode : int {
  kNavEventComplete = 0,        ///< the current URL is the page that finished loading
  kNavEventContentChanged = 1,  ///< packages, configurations or the catalogue changed
  kNavEventAboutToNavigate = 2, ///< a failing sink cancels the navigation
  kNavEventSecure = 3,
  kNavEventNotSecure = 4,
  kNavEventAddToCart = 5,
  kNavEventTogglePackageDetails = 7,
  kNavEventPageDataArrived = 0x3403,
};

struct IPathwardenEventSink : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{80D8F2CB-E27D-494D-BC6A-106294A6BE3A}");

  /// An event; anything but S_OK makes the firing fail (for code 2: cancels the navigation).
  virtual HRESULT OnNavEvent(int code) = 0;
  /// A URL about to be navigated; set *cancel nonzero to stop it.
  virtual HRESULT OnBeforeNavigate(BSTR url, BOOL* cancel) = 0;
  /// The view's progress; the answer is ignored.
  virtual HRESULT OnProgressChange(LONG progress, LONG progressMax) = 0;

 protected:
  ~IPathwardenEventSink() = default;
};

inline constexpr IID IID_IPathwardenEventSink = IPathwardenEventSink::kIid;
