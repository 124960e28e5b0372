#pragma once
// What a page control offers the container that places it on a page: it takes a site (the
// page's address, the widget to live under, the fetcher of the page's content) and then shows
// a widget that the container moves over the control's place in the page.

#include "platform/com/Unknown.h"

#include <string>

class QWidget;

namespace pagehost {

class ContentFetcher;

/// What the container hands a control it places. The parent and the fetcher outlive the
/// site: the container takes the site away (SetSite(nullptr)) before either goes.
struct PageControlSite {
  std::string pageUrl;                ///< the address of the page the control is on
  QWidget* parent = nullptr;          ///< the widget the control's widget is made under
  ContentFetcher* fetcher = nullptr;  ///< reads addresses of the page; may be null
};

} // namespace pagehost

/// The container's side of a page control.
struct IPageControl : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{3D1E7A52-9C4B-4E0F-8A61-27B5C0D4E913}");

  /// Gives the control its site: the control makes its widget under site->parent, shown.
  /// Null takes the site away: the widget goes and pending reads are cancelled. E_INVALIDARG
  /// for a site without a parent. [UI thread]
  virtual HRESULT SetSite(const pagehost::PageControlSite* site) = 0;
  /// The control's widget while it has a site, else null (not owned by the caller). [UI thread]
  virtual QWidget* GetWidget() = 0;

 protected:
  ~IPageControl() = default;
};
