#pragma once
// CStylePlayer: one style section ready to play. It holds the section's events sorted by
// accompaniment part (the set-up events and the section pattern per source channel), each
// part's table, the meter and section length, and the song range over which the section
// repeats; it plays the pattern tick by tick, moving every note from the chord the pattern is
// written in to the chord that sounds, and retriggers sounding notes at chord changes.
//
// Loading runs on the UI thread under the player's lock; playback takes no lock and allocates
// nothing (long data is handed out from the stored bytes; the sink copies it).

#include "platform/archive/CObject.h"
#include "player/PlayerContract.h"
#include "plugins/arranger/styles/StylePartTable.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace arranger {

class CStyleFile;

/// One stored event; long data lives in `data` (the event's pData stays null while stored).
struct StylePlayerEvent {
  tagMPEVENT event{};
  std::vector<BYTE> data;
};
using StyleEventList = std::vector<StylePlayerEvent>;

/// A note now sounding; velocity 0 marks the slot free.
struct SoundingNote {
  std::uint32_t remaining = 0;
  std::uint8_t sounding = 0;
  std::uint8_t pattern = 0;
  std::uint8_t velocity = 0;
  std::uint32_t part = 0;
};

/// The packed chord that stands for "no chord known" (C, type 0, no bass).
inline constexpr std::uint32_t kNoChordKnown = 0x7F7F;
inline constexpr int kNoteSlots = 64;
/// Ticks after a chord's start within which a bass note is placed on the root.
inline constexpr std::uint32_t kRootPlacementTicks = 481;

/// True for the four system-on and system-off messages that are never stored or sent (`data`
/// the bytes after the status byte).
bool IsSystemModeMessage(std::span<const BYTE> data);

class CStylePlayer : public CObject {
 public:
  CStylePlayer();
  ~CStylePlayer() override;

  /// Loads section `index` of `file` over the song range [top, end): the set-up part, then the
  /// pattern, with times in `resolution` ticks and volume changes scaled by `volumeFactor`.
  /// [UI thread]
  bool LoadSection(const CStyleFile* file, int index, DWORD top, DWORD end, DWORD resolution,
                   const DWORD* trackIds, const DWORD* portIds, double volumeFactor);
  /// The set-up pass over [start, end) of a style track in memory of division `division`.
  bool LoadSetupFromBuffer(std::span<const BYTE> buffer, DWORD division, DWORD start, DWORD end, DWORD resolution);
  /// The pattern pass over [start, end) of a style track in memory (no running status).
  bool LoadPatternFromBuffer(std::span<const BYTE> buffer, DWORD division, DWORD start, DWORD end, DWORD resolution);

  /// Copies 16 port IDs (null changes nothing).
  void SetPorts(const DWORD* portIds);
  /// Port of destination channel `channel`; 0 for 16 or more.
  DWORD GetPort(int channel) const { return channel >= 0 && channel < 16 ? m_portIds[channel] : 0; }

  /// Prepares playback from song time `time`; sends the set-up events when `sendSetup`.
  /// [playback thread]
  virtual void Play(DWORD time, IMPEventList* sink, BOOL sendSetup, BOOL fullSetup);
  /// Plays the ticks `from` to `to`, both included; sends only when `output`. [playback thread]
  void Render(DWORD from, DWORD to, IMPEventList* sink, BOOL output);
  /// Sends a note off at `time` for every sounding note and frees the slots. [playback thread]
  void Stop(DWORD time, IMPEventList* sink);
  /// The note part `part` plays for pattern note `note` under the current chord.
  BOOL TransposeNote(int note, int part, BOOL rootPlacement, int* out) const;

  /// The chord changes at `time`; the base does nothing.
  virtual void OnChordChange(DWORD time);
  /// Sets the chord in force at `time`; the base sets no chord.
  virtual void QueryChord(DWORD time);
  /// Hands `event` to the sink.
  virtual void Output(IMPEventList* sink, const tagMPEVENT& event);
  virtual void OnPlayStart(DWORD time, IMPEventList* sink);
  virtual bool IsFirstBlock();

  const StyleEventList& SetupList(int channel) const { return m_setup[channel]; }
  const StyleEventList& PatternList(int channel) const { return m_pattern[channel]; }
  const StylePartTable& PartTable(int channel) const { return m_tables[channel]; }
  const std::array<std::uint8_t, 16>& ChannelMap() const { return m_channelMap; }
  DWORD GetTrack(int channel) const { return channel >= 0 && channel < 16 ? m_trackIds[channel] : 0; }
  const std::array<SoundingNote, kNoteSlots>& Slots() const { return m_slots; }
  std::uint32_t CurrentChord() const { return m_chord; }

 protected:
  /// Which lists an event goes to.
  enum Group { kSetup = 0, kPattern = 1 };

  /// Appends one event to the lists of `group`. AddSysEx takes the bytes behind the status.
  void AddSysEx(Group group, std::span<const BYTE> data, DWORD time);
  void AddControl(Group group, _MPEVENT_TYPE kind, int channel, BYTE first, BYTE second, DWORD time);
  void AddProgram(Group group, _MPEVENT_TYPE kind, int channel, BYTE value, DWORD time);
  void AddNote(int channel, BYTE key, BYTE velocity, DWORD time);

  std::mutex m_lock;
  std::array<int, 16> m_mute{};
  std::uint8_t m_numerator = 4;
  std::uint8_t m_denominatorExponent = 2;
  DWORD m_measureClock = 3840;
  DWORD m_sectionClock = 3840;
  std::array<BYTE, 3> m_tempo{0x07, 0xA1, 0x20};
  DWORD m_timeTop = 0;
  DWORD m_timeEnd = 0;
  std::string m_fileName;
  std::string m_styleName;
  std::string m_sectionName;
  std::array<StyleEventList, 16> m_setup;
  std::array<StyleEventList, 16> m_pattern;
  std::array<StylePartTable, 16> m_tables{};
  std::array<std::size_t, 16> m_cursor{};
  std::array<bool, 16> m_hasCursor{};
  std::array<int, 16> m_countdown{};
  std::array<SoundingNote, kNoteSlots> m_slots{};
  std::array<std::uint8_t, 16> m_channelMap{};
  std::array<DWORD, 16> m_trackIds{};
  std::array<DWORD, 16> m_portIds{};
  std::uint32_t m_chord = kNoChordKnown;
  DWORD m_chordStart = 0;
  DWORD m_nextChordTime = 0;
  std::uint32_t m_nextChord = kNoChordKnown;

 private:
  bool ReadPass(std::span<const BYTE> file, DWORD begin, DWORD end, DWORD division, DWORD resolution, Group group,
                bool runningStatus, double volumeFactor);
  StylePlayerEvent& Append(Group group, int sourceChannel, _MPEVENT_TYPE kind, DWORD time);
  void ResetCursors(DWORD position);
  void StartNote(DWORD tick, int part, const StylePlayerEvent& stored, IMPEventList* sink);
  void Retrigger(DWORD tick, IMPEventList* sink);
  /// An event of `kind` at `tick` on the channel, port and track of `part`.
  tagMPEVENT PartEvent(_MPEVENT_TYPE kind, int part, DWORD tick) const;
  void SendNote(IMPEventList* sink, _MPEVENT_TYPE kind, int part, int note, int velocity, DWORD tick);
  void SendStored(IMPEventList* sink, const StylePlayerEvent& stored, DWORD tick);
  double m_volumeFactor = 1.0;
};

} // namespace arranger
