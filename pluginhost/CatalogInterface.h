#pragma once
// The catalogue plug-in's command-line interface: the host hands it the command line of a
// second start of the program. Only the first method is fixed.

#include "platform/com/Unknown.h"

/// The catalogue plug-in's class identifier text, as plug-in entries hold it.
inline constexpr const char* kCatalogPluginClsid = "{9AF712E1-C939-11D5-AA3A-00E0180EE84A}";

struct ICatalogCommandLine : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{3D10A2B0-2584-4820-A007-09C324622FE8}");
  /// Takes a command line; the plug-in copies what it keeps. [UI thread]
  virtual HRESULT PassCommandLine(LPCOLESTR text) = 0;

 protected:
  ~ICatalogCommandLine() = default;
};
