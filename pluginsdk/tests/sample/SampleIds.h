#pragma once
// The sample plug-in module built on the framework: its classes and the interface through
// which the end-to-end test drives and watches its document.

#include "platform/com/Unknown.h"

namespace pluginsdksample {

/// The plug-in (a CExtDoc) and its property page.
inline constexpr CLSID kClsidSampleDoc = com::GuidLiteral("{52D7C0A1-2F4B-4E8C-9B1D-7A3E6F0C5B01}");
inline constexpr CLSID kClsidSamplePage = com::GuidLiteral("{52D7C0A1-2F4B-4E8C-9B1D-7A3E6F0C5B02}");

/// The module's file name (without ".so") and its resource library's.
inline constexpr const char* kSampleModule = "zolm_pluginsdk_sample";
inline constexpr const char* kSampleResourceLibrary = "zolm_pluginsdk_sampleRes.rcc";

/// The undo step of ISampleControl::EditSong.
inline constexpr const char* kSampleEditName = "Sample notes";

/// Test control of the sample document.
struct ISampleControl : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{52D7C0A1-2F4B-4E8C-9B1D-7A3E6F0C5BA0}");
  /// Data-change notifications that the document's MPNotify saw.
  virtual HRESULT GetChangeCount(DWORD* count) = 0;
  /// Adds a track with a block of two notes in one locked step named kSampleEditName; S_OK
  /// when every call succeeded.
  virtual HRESULT EditSong() = 0;
  /// Whether a page view is registered with the document, and the time format it was given.
  virtual HRESULT GetState(BOOL* hasPageView, DWORD* timeFormat) = 0;

 protected:
  ~ISampleControl() = default;
};

} // namespace pluginsdksample
