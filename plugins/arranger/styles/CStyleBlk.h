#pragma once
// CStyleBlk: one style section laid over a time range of the song. From its start tick to its
// end tick the section pattern repeats and follows the song's chords (from the panel's chord
// index, or the song's chord events through the host); it sends its events live, leaves out
// controller messages that would repeat what a channel already has (one cache for all
// blocks), catches channels up to a position, copies itself, and stores itself with the
// document.

#include "plugins/arranger/styles/CStylePlayer.h"

#include <array>
#include <string>

#include "plugins/arranger/editor/ChordEvent.h"

class CArchive;

namespace arranger {

class CAaBase;
class StyleBlockHost;

class CStyleBlk : public CStylePlayer {
 public:
  /// A block of `host` (may be null: such a block sends nothing and cannot be stored).
  explicit CStyleBlk(StyleBlockHost* host);
  ~CStyleBlk() override;

  DWORD GetBlockId() const { return m_blockId; }
  void SetBlockId(DWORD id) { m_blockId = id; }
  bool IsPlaying() const { return m_playing != 0; }
  void SetPlaying(bool playing) { m_playing = playing ? 1 : 0; }
  bool IsShown() const { return m_shown != 0; }
  void SetShown(bool shown) { m_shown = shown ? 1 : 0; }
  StyleBlockHost* GetHost() const { return m_host; }

  unsigned long GetTimeTop() const { return m_timeTop; }
  unsigned long GetTimeEnd() const { return m_timeEnd; }
  void SetTimeTop(unsigned long top) { m_timeTop = static_cast<DWORD>(top); }
  void SetTimeEnd(unsigned long end) { m_timeEnd = static_cast<DWORD>(end); }
  void SetTime(unsigned long top, unsigned long end) {
    SetTimeTop(top);
    SetTimeEnd(end);
  }
  const std::string& GetFileName() const { return m_fileName; }
  const std::string& GetStyleName() const { return m_styleName; }
  const std::string& GetSectionName() const { return m_sectionName; }
  void SetFileName(const std::string& name) { m_fileName = name; }
  void SetStyleName(const std::string& name) { m_styleName = name; }
  void SetSectionName(const std::string& name) { m_sectionName = name; }
  int GetMute(int part) const { return m_mute[part & 15]; }
  void SetMute(int part, int mute) { m_mute[part & 15] = mute; }
  void SetMute(const int* mutes);
  unsigned char GetNumerator() const { return m_numerator; }
  unsigned char GetDenominator() const { return m_denominatorExponent; }
  unsigned long GetMeasClock() const { return m_measureClock; }
  unsigned long GetSectionClock() const { return m_sectionClock; }
  void SetTempo(const BYTE* tempo);
  const std::array<BYTE, 3>& GetTempo() const { return m_tempo; }
  void GetPartTable(int channel, StylePartTable* out) const { *out = m_tables[channel & 15]; }
  void SetPartTable(int channel, const StylePartTable& table) { m_tables[channel & 15] = table; }

  /// Follows the chords of `lookup` (null: the song's chord events through the host).
  void SetChordLookup(CAaBase* lookup) { m_chordLookup = lookup; }
  /// Makes this block a copy of `source` over [top, end); null changes nothing. [UI thread]
  void CopyFrom(const CStyleBlk* source, DWORD top, DWORD end);
  /// Sends the state the set-up and pattern events give the chosen channels up to `time`;
  /// false when the time lies outside the block.
  BOOL Chase(DWORD time, IMPEventList* sink, const int* channelMask, DWORD kindMask, const BYTE* controllerMask);
  /// Forgets every cached controller value of every channel. [playback thread or UI thread]
  static void ResetControllerCache();

  void Play(DWORD time, IMPEventList* sink, BOOL sendSetup, BOOL fullSetup) override;
  void OnChordChange(DWORD time) override;
  void QueryChord(DWORD time) override;
  void Output(IMPEventList* sink, const tagMPEVENT& event) override;
  void OnPlayStart(DWORD time, IMPEventList* sink) override;
  bool IsFirstBlock() override;
  /// Stores or loads the block with its whole section (throws the archive's exceptions).
  void Serialize(CArchive& ar) override;

 private:
  struct LastEvent {
    DWORD kind = MPNULL;
    DWORD port = 0;
    DWORD channel = 0;
    DWORD track = 0;
    LONGLONG time = 0;
    BYTE first = 0;
    BYTE second = 0;
  };
  bool LookUpChord(DWORD time, ChordInForce* chord);
  bool PassesSendFilter(const tagMPEVENT& event) const;
  void UpdateCache(const tagMPEVENT& event);
  void ClearLastEvents();
  void StoreLists(CArchive& ar);
  void LoadLists(CArchive& ar);

  StyleBlockHost* m_host;
  DWORD m_blockId = 0;
  DWORD m_playing = 0;
  CAaBase* m_chordLookup = nullptr;
  DWORD m_shown = 0;
  std::array<LastEvent, 16> m_lastEvents{};
};

} // namespace arranger
