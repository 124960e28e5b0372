#pragma once
// The contract between the step-record bar and the note palette control it hosts, an outside
// component registered under "Software\Corvane\Ressa\NotePalette". The bar gives the control
// a site to call back and its window; the control shows the palette, exchanges the 9-byte
// note palette state whole and tells the size it needs. Every method runs on the UI thread.

#include "platform/com/PropertyPage.h"

#include <cstdint>

/// The control's main interface.
struct INotePaletteControl : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{FFFE0BE7-6CC4-4656-8AD0-90E878ADEA77}");
  /// Called once: `site` reaches the bar's INotePaletteSite; `parent` is the bar's widget
  /// (a QWidget*), under which the control makes its own. A failure fails the bar.
  virtual HRESULT SetSite(IUnknown* site, HWND parent) = 0;

 protected:
  ~INotePaletteControl() = default;
};

/// The control's palette interface.
struct INotePalette : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{F92C0598-7D10-40DF-9FD6-1F91F44DA60E}");
  /// After the bar floated.
  virtual HRESULT OnFloat() = 0;
  /// After the bar docked, with its bar style bits.
  virtual HRESULT OnDock(DWORD style) = 0;
  /// The note palette state, 9 bytes.
  virtual HRESULT GetState(BYTE* state) = 0;
  virtual HRESULT SetState(const BYTE* state) = 0;
  /// The size the palette needs for a layout mode.
  virtual HRESULT GetSize(DWORD mode, SIZE* size) = 0;

 protected:
  ~INotePalette() = default;
};

/// The bar's site, which the control calls.
struct INotePaletteSite : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{670A64F3-B985-4BF6-87D9-037E8C582B3D}");
  /// The user closed the palette: the frame hides the bar. E_FAIL without an owner frame.
  virtual HRESULT Close() = 0;
  /// The palette changed; with `flag` 0 the frame takes over its state. E_FAIL without an
  /// owner frame.
  virtual HRESULT StateChanged(LONG flag) = 0;

 protected:
  ~INotePaletteSite() = default;
};
