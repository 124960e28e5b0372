#pragma once
// The one part of a track's extension object that clients may change: whether the player's
// transposition applies to the track (off for rhythm tracks). The rest of the extension stays
// opaque to clients.

#include "player/PlayerContract.h"

/// Answered by the extension object of a track read with MPINFO_EXTDATA (_MPTRACKINFO::pUnkExtData).
/// A client changes the switch on the object and writes the track back with the object to
/// change it in the song. Any thread that holds the object; the object is not shared.
struct IMPTrackTranspose : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{C0B594C4-E250-4CC3-938C-7E6FAE7022DB}");
  /// Whether the player's transposition applies to the track; E_POINTER for a null `enabled`.
  virtual HRESULT GetTransposeEnabled(BOOL* enabled) = 0;
  /// Switches the player's transposition for the track on (TRUE) or off; S_OK.
  virtual HRESULT SetTransposeEnabled(BOOL enabled) = 0;

 protected:
  ~IMPTrackTranspose() = default;
};
