#pragma once
// The contract between the track view's master-track section and the master-track plug-in: the
// host interface the section's group offers the plug-in, the interface the plug-in's page adds
// to IPropertyPage, and the records they pass. Header only: the plug-in includes it too.

#include "platform/com/Guid.h"
#include "platform/com/Unknown.h"

/// The track view's display state as the page receives it (8 bytes).
struct MasterTrackViewState {
  WORD interval = 0;         ///< the data-entry tool bar's interval value
  BYTE playScroll = 0;       ///< 1: the view follows the play position
  BYTE scrollOff = 0;        ///< 1: scrolling is off
  DWORD valid = 0;           ///< kViewState* bits of the fields that are set
};
static_assert(sizeof(MasterTrackViewState) == 8, "the view state keeps its 8-byte layout");

inline constexpr DWORD kViewStateInterval = 0x1;
inline constexpr DWORD kViewStatePlayScroll = 0x2;
inline constexpr DWORD kViewStateScrollOff = 0x4;
inline constexpr DWORD kViewStateAll = 0x7;

/// One item or settings entry of the page: its text (task memory the receiver frees) and id.
/// An item's text is "label\nmenu text"; without a line feed it serves as both.
struct MasterTrackText {
  LPOLESTR text = nullptr;
  DWORD id = 0;
};

/// What the section's group offers the plug-in. [UI thread]
struct IMasterTrackHost : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{568C1F11-293A-4755-A923-2AC92A241378}");
  /// Scrolls the track view: bit 0 left, 1 right, 2 up, 3 down, by 20 pixels.
  virtual HRESULT ScrollView(DWORD flags) = 0;
  /// Hands a point to the track view's block view.
  virtual HRESULT SendViewPoint(LONG x, LONG y, DWORD flags) = 0;
  /// The block view's horizontal pixel of `tick`; E_INVALIDARG, E_FAIL.
  virtual HRESULT TickToPixel(LONG tick, LONG* pixel) = 0;
  /// The tick at a horizontal pixel; E_INVALIDARG, E_FAIL.
  virtual HRESULT PixelToTick(LONG pixel, LONG* tick) = 0;
  /// The owner's answer for `value` (0 by default); E_INVALIDARG for a null out pointer.
  virtual HRESULT QueryValue(DWORD value, DWORD* answer) = 0;
  /// Sends the value's low byte to the owner's views; E_FAIL when the owner refuses.
  virtual HRESULT BroadcastValue(DWORD value) = 0;
  /// Writes `text` (taken and freed) into the status-bar pane the key maps to; E_INVALIDARG
  /// for no text or an unknown key, E_FAIL when nothing was written.
  virtual HRESULT SetStatusText(DWORD key, LPOLESTR text) = 0;
  /// Opens the property pages of the registered plug-in with that list index.
  virtual HRESULT ShowPluginProperties(DWORD listIndex) = 0;

 protected:
  ~IMasterTrackHost() = default;
};

/// What the master-track plug-in's page adds to IPropertyPage. [UI thread]
struct IMasterTrackPage : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{2A5B2880-8E1D-11D4-9160-00E0294F878E}");
  /// Switches the item on; *height is what the strip grows by.
  virtual HRESULT ActivateItem(DWORD id, LONG* height) = 0;
  /// Switches the item off; *height is the height change.
  virtual HRESULT DeactivateItem(DWORD id, LONG* height) = 0;
  virtual HRESULT SetScale(LONG scale) = 0;
  virtual HRESULT Scroll(LONG dx, LONG dy) = 0;
  virtual HRESULT OnViewPoint(LONG x, LONG y, DWORD flags) = 0;
  /// The page's object (with a reference).
  virtual HRESULT GetObject(IUnknown** object) = 0;
  /// Item `index`; a failure after the last.
  virtual HRESULT GetItem(BYTE index, MasterTrackText* item) = 0;
  /// Settings entry `index`; a failure after the last.
  virtual HRESULT GetEntry(BYTE index, MasterTrackText* entry) = 0;
  /// What the settings dialog of entry `id` shows: the page class (four words) and the object
  /// (with a reference).
  virtual HRESULT GetEntrySettings(DWORD id, DWORD words[4], IUnknown** object) = 0;
  virtual HRESULT Refresh() = 0;
  virtual HRESULT SetViewState(const MasterTrackViewState* state) = 0;

 protected:
  ~IMasterTrackPage() = default;
};
