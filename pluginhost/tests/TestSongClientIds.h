#pragma once
// The song client of the test plug-in module: a plug-in that reads and edits the song through
// the player's IMPSongData, driven by tests through ITestSongClient.

#include "player/PlayerContract.h"

namespace pluginhosttest {

inline constexpr CLSID kClsidSongClient = com::GuidLiteral("{6A1D2F01-5E0B-4C7A-9A41-1B2C3D4E5F10}");

/// What a walk of the whole song saw.
struct SongWalk {
  DWORD tracks;
  DWORD blocks;
  DWORD events;
  DWORD noteOns;
  DWORD velocitySum;  ///< of the note-ons
};

struct ITestSongClient : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{6A1D2F01-5E0B-4C7A-9A41-1B2C3D4E5FA1}");
  /// Walks every track, block and event under a shared hold. The first failing call's result.
  virtual HRESULT WalkSong(SongWalk* walk) = 0;
  /// Between MPLock(1, "Velocity x2") and MPUnlock(0) doubles the velocity of every note-on
  /// (at most 127); `changed` counts them, `unlock` is MPUnlock's result.
  virtual HRESULT DoubleVelocities(DWORD* changed, HRESULT* unlock) = 0;
  /// Doubles the velocities without taking the lock: the first MPSet's result.
  virtual HRESULT DoubleVelocitiesUnlocked() = 0;
  /// The player's song interface (with a reference).
  virtual HRESULT GetSongData(IMPSongData** songData) = 0;

 protected:
  ~ITestSongClient() = default;
};

} // namespace pluginhosttest
