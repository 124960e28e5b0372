#pragma once
// Owning holders of the player contract's records: each releases the interface reference and
// the task memory its record owns, deep-copies records on Assign, and the event holder
// compares events and builds and recognises the few events the mixer sends or looks for.
#include "player/PlayerContract.h"

#include <cstdint>

namespace mixer {

/// One track record; owns its extension reference and its name.
class CMPTrackInfoBox {
 public:
  CMPTrackInfoBox();
  virtual ~CMPTrackInfoBox() { Clear(); }
  CMPTrackInfoBox(const CMPTrackInfoBox&) = delete;
  CMPTrackInfoBox& operator=(const CMPTrackInfoBox&) = delete;

  void Clear();
  void Assign(const _MPTRACKINFO& info);
  void Assign(const CMPTrackInfoBox& other) { Assign(other.m_info); }
  bool HasName() const { return m_info.pszName && m_info.pszName[0]; }
  /// Bytes of the name in the program's code page; 0 without a name.
  std::size_t NameLength() const;
  /// Replaces the name (null: none).
  void SetName(const OLECHAR* text);
  _MPTRACKINFO& Info() { return m_info; }
  const _MPTRACKINFO& Info() const { return m_info; }

 private:
  _MPTRACKINFO m_info;
};

/// One block record; owns its extension reference and its name.
class CMPBlockInfoBox {
 public:
  CMPBlockInfoBox();
  virtual ~CMPBlockInfoBox() { Clear(); }
  CMPBlockInfoBox(const CMPBlockInfoBox&) = delete;
  CMPBlockInfoBox& operator=(const CMPBlockInfoBox&) = delete;

  void Clear();
  void Assign(const _MPBLOCKINFO& info);
  void Assign(const CMPBlockInfoBox& other) { Assign(other.m_info); }
  _MPBLOCKINFO& Info() { return m_info; }
  const _MPBLOCKINFO& Info() const { return m_info; }

 private:
  _MPBLOCKINFO m_info;
};

/// One event; owns its extension reference and, for the long kinds, its data or wave path.
class CMPEventBox {
 public:
  CMPEventBox();
  virtual ~CMPEventBox() { Clear(); }
  CMPEventBox(const CMPEventBox&) = delete;
  CMPEventBox& operator=(const CMPEventBox&) = delete;

  /// Releases what the event owns and zeroes it.
  void Clear();
  /// A deep copy of `event` (throws std::bad_alloc when task memory runs out).
  void Assign(const tagMPEVENT& event);
  void Assign(const CMPEventBox& other) { Assign(other.m_event); }
  /// 0 when `event` has the same kind and message (bytes, data, or wave path in any letter
  /// case), else -1; port, channel and time are not compared.
  int Compare(const tagMPEVENT& event) const;

  // Builders: each clears the event, then sets a music-time event at `time`.
  void SetGmSystemOn(LONGLONG time);
  void SetQeltSystemOn(LONGLONG time);
  void SetMasterVolume(BYTE value, LONGLONG time);
  void SetQeltPartBankMsb(BYTE part, BYTE value, LONGLONG time);
  void SetQeltPartBankLsb(BYTE part, BYTE value, LONGLONG time);
  void SetQeltPartProgram(BYTE part, BYTE value, LONGLONG time);
  void SetBankMsb(DWORD channel, BYTE value, LONGLONG time);
  void SetBankLsb(DWORD channel, BYTE value, LONGLONG time);
  void SetProgram(DWORD channel, BYTE program, LONGLONG time);
  void SetControl(DWORD channel, BYTE controller, BYTE value, BYTE third, LONGLONG time);

  // Tests, each 1 or 0.
  int IsGmSystemOn() const;
  int IsQeltSystemOn() const;
  int IsMasterVolume() const;
  int IsBankMsb() const;
  int IsBankLsb() const;
  int IsProgram() const;
  int IsPatch() const;
  int IsLyricsMarker() const;
  int IsGuideTrackMarker() const;

  tagMPEVENT& Event() { return m_event; }
  const tagMPEVENT& Event() const { return m_event; }

 private:
  void Start(_MPEVENT_TYPE kind, DWORD channel, LONGLONG time);
  void SetData(const BYTE* bytes, DWORD size);
  void SetQeltPart(BYTE part, BYTE parameter, BYTE value, LONGLONG time);
  bool DataIs(const BYTE* bytes, DWORD size) const;

  tagMPEVENT m_event;
};

/// An event that is built and sent at once.
class CMPOutEventBox final : public CMPEventBox {
 public:
  ~CMPOutEventBox() override = default;
};

}  // namespace mixer
