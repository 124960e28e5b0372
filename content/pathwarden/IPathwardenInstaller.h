#pragma once
// Installing and removing packages through the navigation manager. [UI thread]

#include "platform/com/Bstr.h"
#include "platform/com/Stream.h"
#include "platform/com/Unknown.h"

struct IPathwardenInstaller : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{1421E697-658E-4CEE-B673-D7407C2B81F1}");

  /// Installs the package in `packageFolder`, tells the sinks the content changed, opens its
  /// first page and tells the package library. The install's result.
  virtual HRESULT InstallPackage(BSTR packageFolder) = 0;
  /// Stores a package's configuration; the content changed. The catalogue model's result.
  virtual HRESULT InstallPackageConfiguration(BSTR packageGUID, IStream* configuration) = 0;
  /// Removes a package, then shows the home page. The catalogue model's result.
  virtual HRESULT RemovePackage(BSTR packageGUID) = 0;
  /// Merges a package's initial catalogues when the catalogue does not list it.
  virtual HRESULT InstallPackageIfValid(BSTR packageFolder, BSTR packageGUID, BOOL* ok) = 0;

 protected:
  ~IPathwardenInstaller() = default;
};
