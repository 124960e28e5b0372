#pragma once
// The extension-data objects that carry an item's hidden settings to plug-ins: the track's
// extension, the block colour and the event's 24-byte extension. Plug-ins treat them as opaque
// (of the track's extension they may change only its transpose switch, through the player's
// IMPTrackTranspose); the player's record conversions fill one with SetData on a read and take
// the data back with GetData from one a client passes in.

#include "platform/com/ComObject.h"
#include "player/PlayerContract.h"
#include "player/TrackTranspose.h"
#include "song/SongEventData.h"
#include "song/SongInfo.h"

namespace song {

/// Carries the extension part of a SongTrackInfo (from `transposeEnabled` on).
struct ITrackExtData : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = IID_TrackExtData;
  /// Copies the carried extension into `info` (its other fields stay); S_OK.
  virtual HRESULT GetData(SongTrackInfo* info) = 0;
  /// Takes the extension of `info`; S_OK.
  virtual HRESULT SetData(const SongTrackInfo* info) = 0;

 protected:
  ~ITrackExtData() = default;
};

/// Carries the block colour.
struct IBlockExtData : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = IID_BlockExtData;
  virtual HRESULT GetData(std::uint32_t* colour) = 0;
  virtual HRESULT SetData(const std::uint32_t* colour) = 0;

 protected:
  ~IBlockExtData() = default;
};

/// Carries the 24-byte event extension.
struct IEventExtData : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = IID_EventExtData;
  virtual HRESULT GetData(SongEventExtension* ext) = 0;
  virtual HRESULT SetData(const SongEventExtension* ext) = 0;

 protected:
  ~IEventExtData() = default;
};

/// Copies the extension fields of a track record (transpose enabled to the parameter bytes).
void CopyTrackExtension(const SongTrackInfo& from, SongTrackInfo& to);

class CTrackExtData final : public com::ComObject<ITrackExtData, IMPTrackTranspose> {
 public:
  HRESULT GetData(SongTrackInfo* info) override;
  HRESULT SetData(const SongTrackInfo* info) override;
  HRESULT GetTransposeEnabled(BOOL* enabled) override;
  HRESULT SetTransposeEnabled(BOOL enabled) override;

 private:
  SongTrackInfo m_data;
};

class CBlockExtData final : public com::ComObject<IBlockExtData> {
 public:
  HRESULT GetData(std::uint32_t* colour) override;
  HRESULT SetData(const std::uint32_t* colour) override;

 private:
  std::uint32_t m_colour = 0xCDCDCD;
};

class CEventExtData final : public com::ComObject<IEventExtData> {
 public:
  HRESULT GetData(SongEventExtension* ext) override;
  HRESULT SetData(const SongEventExtension* ext) override;

 private:
  SongEventExtension m_ext;
};

} // namespace song
