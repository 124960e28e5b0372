/*
 * Turns one section of a loaded style into event lists, one per source channel, for the set-up
 * part and for the pattern. LoadSection copies the style's data, then runs ReadPass twice, from
 * the set-up offset and from the section offset; the Add methods store what the walker delivers
 * through Append. Append stamps each event with destination, port and track, so the channel map
 * and both id tables must be in place before a pass begins. Event times count from the start of
 * their pass, not from the start of the song.
 */
#include "plugins/arranger/styles/CStylePlayer.h"

#include "plugins/arranger/styles/CStyleFile.h"
#include "plugins/arranger/styles/internal/StyleTrackWalker.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace arranger {

namespace {

constexpr BYTE kStylePlayerVolumeController = 7;

/// The note ons of one pass still waiting for their note off, per source channel and key.
class PendingNotes {
 public:
  // Keeps an index and not a pointer, as the list may move its events when it grows. Nothing may
  // be removed from the list while notes wait.
  void Add(int channel, int key, std::size_t index, DWORD time) { m_waiting[channel][key].push_back({index, time}); }
  /// Gives every waiting note of `key` its length up to `time`.
  void Close(StyleEventList& list, int channel, int key, DWORD time) {
    // A note on at 480 and off at 720 gets length 240; on and off at the same tick still gives 1.
    // One note off closes all waiting notes of its key.
    for (const Waiting& w : m_waiting[channel][key]) list[w.index].event.lLength = std::max<LONG>(1, static_cast<LONG>(time - w.start));
    m_waiting[channel][key].clear();
  }
  void CloseAll(std::array<StyleEventList, 16>& lists, DWORD time) {
    for (int channel = 0; channel < 16; ++channel)
      for (int key = 0; key < 128; ++key) Close(lists[channel], channel, key, time);
  }

 private:
  struct Waiting {
    std::size_t index;
    DWORD start;
  };
  std::array<std::array<std::vector<Waiting>, 128>, 16> m_waiting;
};

} // namespace

// Matches messages that switch the mode of a whole device; ReadPass leaves them out of the lists.
// The bytes start behind the 0xF0 status, and the device number is ignored. The size is tested
// first, so short data is never indexed past its end.
bool IsSystemModeMessage(std::span<const BYTE> data) {
  const bool gm = data.size() == 5 && data[0] == 0x7E && data[2] == 0x09 && data[4] == 0xF7 &&
                  (data[3] == 0x01 || data[3] == 0x02 || data[3] == 0x03);
  const bool qelt = data.size() == 8 && data[0] == 0x43 && (data[1] & 0xF0) == 0x10 && data[2] == 0x4C &&
                    data[3] == 0 && data[4] == 0 && data[5] == 0x7E && data[6] == 0 && data[7] == 0xF7;
  return gm || qelt;
}

CStylePlayer::CStylePlayer() {
  // 16 means no destination; zeros would send all source channels to channel 0.
  m_channelMap.fill(16);
  for (StyleEventList& list : m_setup) list.reserve(10);
  for (StyleEventList& list : m_pattern) list.reserve(10);
}

CStylePlayer::~CStylePlayer() { std::lock_guard guard(m_lock); }

// Null keeps the ports already set.
void CStylePlayer::SetPorts(const DWORD* portIds) {
  if (portIds) std::copy_n(portIds, 16, m_portIds.begin());
}

// Returns false for a null file, an index out of range or a track error. Null trackIds or portIds
// keep the present ones.
bool CStylePlayer::LoadSection(const CStyleFile* file, int index, DWORD top, DWORD end, DWORD resolution,
                               const DWORD* trackIds, const DWORD* portIds, double volumeFactor) {
  if (!file) return false;
  std::lock_guard guard(m_lock);
  SetPorts(portIds);
  if (index < 0 || index >= file->GetSectionCount()) return false;
  m_channelMap = file->GetChannelMap();
  if (trackIds) std::copy_n(trackIds, 16, m_trackIds.begin());
  m_timeTop = top;
  m_timeEnd = end;
  m_fileName = file->GetPath();
  m_styleName = file->GetStyleName();
  m_numerator = file->GetNumerator();
  m_denominatorExponent = file->GetDenominatorExponent();
  m_measureClock = static_cast<DWORD>((std::uint64_t{m_numerator} * resolution * 4) >> std::min<int>(m_denominatorExponent, 63));
  m_tempo = file->GetTempo();
  const StyleSection& section = file->GetSections()[index];
  m_sectionName = section.name;
  m_sectionClock = section.length;
  // Styles of this layout keep their written volumes; the caller's factor applies to the other
  // two.
  const double factor = file->GetLayout() == kLayoutTwoMainFills ? 1.0 : volumeFactor;
  const auto buffer = file->GetBuffer();
  // Both passes get the track end as limit but stop at the next marker, so the set-up pass does
  // not run into the first section.
  if (!ReadPass(buffer, file->GetSetupOffset(), file->GetTrackEnd(), file->GetDivision(), resolution, kSetup, true, factor))
    return false;
  if (!ReadPass(buffer, section.offset, file->GetTrackEnd(), file->GetDivision(), resolution, kPattern, true, factor))
    return false;
  for (int channel = 0; channel < 16; ++channel) {
    const bool found = FindPartTable(buffer, file->GetTrackEnd(), m_sectionName, channel, &m_tables[channel]);
    // A channel plays only with a part table for this section and a destination in the map. This
    // has to come after the pattern pass, which fills the lists without looking at either.
    if (!found || m_channelMap[channel] == kNoPart) m_pattern[channel].clear();
  }
  return true;
}

// Events take the channel map, ports and tracks the player holds at the time of the call, and
// volumes stay unscaled.
bool CStylePlayer::LoadSetupFromBuffer(std::span<const BYTE> buffer, DWORD division, DWORD start, DWORD end, DWORD resolution) {
  return ReadPass(buffer, start, end, division, resolution, kSetup, true, 1.0);
}

bool CStylePlayer::LoadPatternFromBuffer(std::span<const BYTE> buffer, DWORD division, DWORD start, DWORD end,
                                         DWORD resolution) {
  return ReadPass(buffer, start, end, division, resolution, kPattern, false, 1.0);
}

// The source channel picks the list, the destination picks port and track: with source 9 mapped to
// 3 the event goes into list 9 with channel 3 and m_portIds[3]. An unmapped source gets channel
// 16, port 0 and track 0. The reference holds until the list next grows.
StylePlayerEvent& CStylePlayer::Append(Group group, int sourceChannel, _MPEVENT_TYPE kind, DWORD time) {
  StyleEventList& list = (group == kSetup ? m_setup : m_pattern)[sourceChannel];
  StylePlayerEvent& stored = list.emplace_back();
  const int destination = m_channelMap[sourceChannel];
  stored.event.eStatus = kind;
  stored.event.dwCh = static_cast<DWORD>(destination);
  stored.event.dwPortID = destination < 16 ? m_portIds[destination] : 0;
  stored.event.dwTrackID = destination < 16 ? m_trackIds[destination] : 0;
  stored.event.rtTime = time;
  return stored;
}

void CStylePlayer::AddSysEx(Group group, std::span<const BYTE> data, DWORD time) {
  // System exclusive data has no channel, so it goes into the list of source channel 0, and the
  // values Append took from the map are replaced.
  StylePlayerEvent& stored = Append(group, 0, MPSYS_EX1, time);
  stored.event.dwCh = 0;
  stored.event.dwTrackID = 1;
  stored.event.dwPortID = m_portIds[0];
  stored.data.assign(data.begin(), data.end());
  stored.event.dwSize = static_cast<DWORD>(data.size());
  stored.event.pData = nullptr;
}

void CStylePlayer::AddControl(Group group, _MPEVENT_TYPE kind, int channel, BYTE first, BYTE second, DWORD time) {
  if (kind == MPCNTRL_CHNG && first == kStylePlayerVolumeController)
    second = static_cast<BYTE>(std::min(127.0, std::trunc(second * m_volumeFactor + 0.5)));
  StylePlayerEvent& stored = Append(group, channel, kind, time);
  stored.event.byPost1 = first;
  stored.event.byPost2 = second;
}

void CStylePlayer::AddProgram(Group group, _MPEVENT_TYPE kind, int channel, BYTE value, DWORD time) {
  Append(group, channel, kind, time).event.byPost1 = value;
}

void CStylePlayer::AddNote(int channel, BYTE key, BYTE velocity, DWORD time) {
  StylePlayerEvent& stored = Append(kPattern, channel, MPNOTE_ON, time);
  stored.event.byPost1 = key;
  stored.event.byPost2 = velocity;
  stored.event.byPost3 = 64;
  // Placeholder until PendingNotes learns of the note off.
  stored.event.lLength = 1;
}

// Walks events from `begin` to a marker, an end-of-track event or `end`, and returns false only on
// a walker error. Events stored before an error stay in the lists.
bool CStylePlayer::ReadPass(std::span<const BYTE> file, DWORD begin, DWORD end, DWORD division, DWORD resolution,
                            Group group, bool runningStatus, double volumeFactor) {
  m_volumeFactor = std::max(0.0, volumeFactor);
  StyleTrackWalker walker(file, begin, end, runningStatus);
  StyleTickConverter converter(division, resolution);
  // Only a pattern pass stores notes, so in a set-up pass this stays null and note offs are
  // ignored.
  auto pending = group == kPattern ? std::make_unique<PendingNotes>() : nullptr;
  std::uint64_t time = 0;
  // All exits go through here, so notes without a note off last until the time reached, also after
  // an error.
  auto finish = [&](bool result) {
    if (pending) pending->CloseAll(m_pattern, static_cast<DWORD>(time));
    return result;
  };
  StyleEvent event;
  while (true) {
    const WalkStep step = walker.Next(&event);
    if (step != WalkStep::Event) return finish(step == WalkStep::End);
    // Added before any event is skipped; otherwise what follows a skipped event would come too
    // early.
    time += converter.Add(event.delta);
    const auto at = static_cast<DWORD>(time);
    const BYTE* data = file.data() + event.dataOffset;
    if (event.status == 0xFF) {
      if (event.metaType == 0x06 || event.metaType == 0x2F) return finish(true);
      continue;
    }
    if (event.IsSysEx()) {
      const std::span<const BYTE> bytes(data, event.dataLength);
      if (!IsSystemModeMessage(bytes)) AddSysEx(group, bytes, at);
      continue;
    }
    const int channel = event.status & 15;
    // MIDI data bytes carry 7 bits; a set high bit in a broken file is dropped.
    const BYTE first = data[0] & 0x7F;
    // Program change and channel pressure have a single data byte.
    const BYTE second = event.dataLength > 1 ? data[1] & 0x7F : 0;
    switch (event.ChannelKind()) {
      case 0x90:
        // In MIDI a note on with velocity 0 is a note off, so it falls through to that case.
        if (second > 0) {
          if (group == kPattern) {
            AddNote(channel, first, second, at);
            // Must follow AddNote, since the index is that of the event just appended.
            pending->Add(channel, first, m_pattern[channel].size() - 1, at);
          }
          break;
        }
        [[fallthrough]];
      case 0x80:
        if (pending) pending->Close(m_pattern[channel], channel, first, at);
        break;
      case 0xA0: AddControl(group, MPPOLY_AFTER, channel, first, second, at); break;
      case 0xB0: AddControl(group, MPCNTRL_CHNG, channel, first, second, at); break;
      case 0xE0: AddControl(group, MPPITCH_BEND, channel, first, second, at); break;
      case 0xC0: AddProgram(group, MPPROG_CHNG, channel, first, at); break;
      case 0xD0: AddProgram(group, MPAFTER_TOUCH, channel, first, at); break;
      default: break;
    }
  }
}

} // namespace arranger
