#pragma once
// The master-track plug-in in its least form, "MstrTrkSect": one row that shows the song's
// tempo at every bar along the track view's time line, and one settings entry, the row's
// height, whose page the section opens in its page host dialog. The plug-in reads the tempo
// through the player's parameters and places the values through the section's host.
// [UI thread]

#include "platform/com/ComObject.h"
#include "platform/com/PropertyPage.h"
#include "player/PlayerInterfaces.h"

namespace mastertrack {

inline constexpr CLSID kClsidMasterTrack = com::GuidLiteral("{3C7E51A2-8D40-4F1B-A6C9-2E0B7D94F311}");
inline constexpr CLSID kClsidTempoRowPage =
    com::GuidLiteral("{3C7E51A2-8D40-4F1B-A6C9-2E0B7D94F312}");
inline constexpr CLSID kClsidRowSettingsPage =
    com::GuidLiteral("{3C7E51A2-8D40-4F1B-A6C9-2E0B7D94F313}");

/// The plug-in object's private interface for its pages (same module only).
struct IMasterTrackState : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{3C7E51A2-8D40-4F1B-A6C9-2E0B7D94F314}");
  virtual class CMasterTrackPlugin* Self() = 0;

 protected:
  ~IMasterTrackState() = default;
};

inline constexpr LONG kDefaultRowHeight = 18;
inline constexpr LONG kMinRowHeight = 12;
inline constexpr LONG kMaxRowHeight = 60;

class CMasterTrackPlugin final
    : public com::ComObject<IMPInitialise, ISpecifyPropertyPages, IMasterTrackState> {
 public:
  HRESULT MPConnect(IUnknown* player, IMPAsyncOutput* async, _MPINITIALISE_MODE mode,
                    DWORD timeContext, DWORD* queueFlags) override;
  HRESULT MPDisconnect() override;
  /// The tempo row's page.
  HRESULT GetPages(CAUUID* pages) override;
  CMasterTrackPlugin* Self() override { return this; }

  /// The player (the section's group), null when not connected.
  IUnknown* Player() const { return m_player.Get(); }
  /// The tempo in beats per minute at `tick`; 120 without a player.
  DWORD TempoAt(LONG tick) const;
  LONG RowHeight() const { return m_rowHeight; }
  /// Clamped to kMinRowHeight .. kMaxRowHeight.
  void SetRowHeight(LONG height);

 private:
  com::ComPtr<IUnknown> m_player;
  LONG m_rowHeight = kDefaultRowHeight;
};

/// The plug-in behind an object its pages were given, or null.
CMasterTrackPlugin* PluginOf(IUnknown* object);

} // namespace mastertrack
