// A MIDI part's voice in the song: the bank selects and program change (and, for the first
// part of an empty song, the two system-on messages) inside the first measure of its tracks.
#include "plugins/mixer/CTrackMap.h"

#include <algorithm>

namespace mixer {

namespace {

// Channels count from 0 here.
constexpr DWORD kDrumChannel = 9;
// MIDI data bytes end at 127, so no real program can equal this value. VoiceOfTrack uses it for
// "no program found".
constexpr BYTE kNoProgram = 255;
// The bank MSB assumed for the drum channel when a track does not set one. Other channels start
// from 0.
constexpr BYTE kDrumBank = 127;

}  // namespace

// Appends the events to the list without clearing it. The times come from the first measure: with
// a length of 1920 the second system-on message falls at 480 and the voice at 960. Without a host
// or a measure it returns 0 and adds nothing.
int CTrackMap::MakeSetupEvents(SetupEventList& list, int channel, BYTE msb, BYTE lsb, BYTE program, bool systemOn) {
  LONGLONG start = 0, length = 0;
  if (!m_host || !m_host->FirstMeasure(start, length)) return 0;
  // The record's time and the event's own time must agree, so each call passes the same value
  // twice.
  auto add = [&](LONGLONG time, auto&& build) {
    auto record = std::make_unique<CSerialEventInfo>();
    record->time = time;
    build(record->event);
    list.push_back(std::move(record));
  };
  const DWORD ch = static_cast<DWORD>(channel);
  // A system-on message sets a device back to its defaults, so both come at earlier times than the
  // voice they would otherwise undo.
  if (systemOn) {
    add(start, [&](CMPEventBox& e) { e.SetGmSystemOn(start); });
    add(length / 4, [&](CMPEventBox& e) { e.SetQeltSystemOn(length / 4); });
  }
  // The bank selects go before the program change, because a bank takes effect with the next
  // program change.
  add(length / 2, [&](CMPEventBox& e) { e.SetBankMsb(ch, msb, length / 2); });
  add(length / 2, [&](CMPEventBox& e) { e.SetBankLsb(ch, lsb, length / 2); });
  add(length / 2, [&](CMPEventBox& e) { e.SetProgram(ch, program, length / 2); });
  return 1;
}

// Collects copies of the track's events before the end of the first measure, without the notes.
// The result is 1 even if there were none, so callers test the list.
int CTrackMap::GatherSetupEvents(DWORD track, SetupEventList& list) {
  LONGLONG start = 0, length = 0;
  if (!m_host || !m_host->FirstMeasure(start, length)) return 0;
  m_host->ForEachTrackEvent(track, [&](LONGLONG blockStart, const tagMPEVENT& e) {
    // Event times count from the start of their block. An event at 100 in a block starting at 480
    // has the song time 580.
    const LONGLONG time = blockStart + e.rtTime;
    if (time >= length || e.eStatus == MPNOTE_ON || e.eStatus == MPNOTE_OFF) return;
    auto record = std::make_unique<CSerialEventInfo>();
    record->time = time;
    record->event.Assign(e);
    // Assign copied the time within the block, and the list works with song time.
    record->event.Event().rtTime = time;
    list.push_back(std::move(record));
  });
  return 1;
}

// Finds the voice by playing through the setup events up to the first program. The outputs are set
// to defaults before anything can fail, so they are usable even when the result is 0.
int CTrackMap::VoiceOfTrack(DWORD track, int channel, BYTE& msb, BYTE& lsb, BYTE& program) {
  msb = static_cast<DWORD>(channel) == kDrumChannel ? kDrumBank : 0;
  lsb = 0;
  program = kNoProgram;
  SetupEventList list;
  if (!track || !GatherSetupEvents(track, list)) return 0;
  // Bank selects sent at the time of a program change belong to it, whatever order the host
  // gives events of one time.
  auto rank = [](const CSerialEventInfo& r) { return r.event.Event().eStatus == MPPROG_CHNG ? 1 : 0; };
  // For a program change and a bank select both at 960, the rank puts the bank select first.
  // Without it the loop would stop at the program and miss the bank.
  std::stable_sort(list.begin(), list.end(), [&](const auto& a, const auto& b) {
    return a->time != b->time ? a->time < b->time : rank(*a) < rank(*b);
  });
  for (const auto& record : list) {
    const tagMPEVENT& e = record->event.Event();
    // A patch event carries both bank bytes and the program at once, so it ends the search like a
    // program change.
    if (e.eStatus == MPPATCH) {
      msb = e.byPost1, lsb = e.byPost2, program = e.byPost3;
      break;
    }
    // Controllers 0 and 32 are the high and low byte of the bank select.
    if (e.eStatus == MPCNTRL_CHNG && e.byPost1 == 0) msb = e.byPost2;
    if (e.eStatus == MPCNTRL_CHNG && e.byPost1 == 32) lsb = e.byPost2;
    if (e.eStatus == MPPROG_CHNG) {
      program = e.byPost1;
      break;
    }
  }
  // Bank selects without a program do not count as a voice.
  return program < kNoProgram ? 1 : 0;
}

int CTrackMap::WriteSetupEvents(DWORD track, const SetupEventList& list, bool create) {
  std::vector<const tagMPEVENT*> events;
  // The pointers refer to events owned by the list, which must live until the write returns.
  for (const auto& record : list) events.push_back(&record->event.Event());
  return m_host && m_host->WriteTrackEvents(track, events, create) ? 1 : 0;
}

int CTrackMap::CreatePartTrack(int channel, BYTE msb, BYTE lsb, BYTE program, const std::string& name) {
  if (channel < 0 || channel >= kMidiGroupCount || !m_host) return 0;
  SetupEventList list;
  // System-on messages go in for channel 0 alone, and not if the song already has song or
  // accompaniment parts.
  const bool systemOn = channel == 0 && GetSongKind() != 1;
  if (!MakeSetupEvents(list, channel, msb, lsb, program, systemOn)) return 0;
  const CMIDIGroupInfo& group = m_midiGroups[static_cast<std::size_t>(channel)];
  const DWORD track = group.presentTracks[2];
  // The recording track must be present but still unnamed. The events were made before this point,
  // so a failure there leaves the track without a new name. The group sees the name once the track
  // is read again.
  if (!track || group.namedTracks[2]) return 0;
  bool changed = false;
  if (!m_host->RenameTrack(track, name, changed)) return 0;
  return WriteSetupEvents(track, list, true);
}

// Writes one voice to the group's tracks that already have one. Tracks without a program are
// passed over, and if none has one the result is still 1.
int CTrackMap::SetGroupVoice(int channel, BYTE msb, BYTE lsb, BYTE program) {
  if (channel < 0 || channel >= kMidiGroupCount || !m_host) return 0;
  SetupEventList list;
  if (!MakeSetupEvents(list, channel, msb, lsb, program, false)) return 0;
  const CMIDIGroupInfo& group = m_midiGroups[static_cast<std::size_t>(channel)];
  int result = 1;
  for (int source = 0; source < 3; ++source) {
    const DWORD track = group.presentTracks[source];
    BYTE m = 0, l = 0, p = 0;
    if (!VoiceOfTrack(track, channel, m, l, p)) continue;
    // The song track keeps a voice that is already the new one.
    if (source == 0 && m == msb && l == lsb && p == program) continue;
    // The old voice is deleted first, or both would stand in the track. A failure is remembered,
    // but the remaining tracks are still handled.
    if (!m_host->DeleteVoiceEvents(track) || !WriteSetupEvents(track, list, false)) result = 0;
  }
  return result;
}

int CTrackMap::RefreshSetupInfo(int channel) {
  if (channel < 0 || channel >= kMidiGroupCount) return 0;
  CMIDIGroupInfo& group = m_midiGroups[static_cast<std::size_t>(channel)];
  group.ClearEvents();
  // The recording track is asked first, then accompaniment, then song. The first track that yields
  // an event fills the list, and the others are not read.
  for (int source : {2, 1, 0})
    if (group.events.empty() && group.presentTracks[source]) GatherSetupEvents(group.presentTracks[source], group.events);
  // No track had events, so the group gets a default voice: program 0 with bank MSB 127 on channel
  // 9, and 0 on the others.
  if (group.events.empty())
    MakeSetupEvents(group.events, channel, static_cast<DWORD>(channel) == kDrumChannel ? kDrumBank : 0, 0, 0,
                    channel == 0 && GetSongKind() != 1);
  // The name follows the same order but looks at named tracks, so it can come from another track
  // than the events.
  for (int source : {2, 1, 0})
    if (const TrackMapEntry* e = FindEntry(group.namedTracks[source])) {
      group.setupSourceName = e->Name();
      break;
    }
  return 1;
}

// Handles the first armed group and returns from inside the loop. With no armed group there is
// nothing to write, and the result is 1.
int CTrackMap::MergeSetupInfoEvents() {
  for (CMIDIGroupInfo& group : m_midiGroups) {
    if (!group.recordArm) continue;
    const DWORD track = group.presentTracks[2];
    if (!FindEntry(track) || !m_host) return 0;
    bool changed = false;
    // An unnamed recording track takes the name that RefreshSetupInfo stored, so the events land
    // in a named track.
    if (!group.namedTracks[2] && !group.setupSourceName.empty()) m_host->RenameTrack(track, group.setupSourceName, changed);
    return group.events.empty() ? 1 : WriteSetupEvents(track, group.events, true);
  }
  return 1;
}

// Does nothing unless pairTarget is on. For each armed recording part with a partner both tracks
// must be named, and one failure makes the result 0 without stopping the others.
int CTrackMap::MergePartnerRecordings() {
  if (!pairTarget || !m_host) return 1;
  int result = 1;
  for (const auto& part : m_recParts) {
    if (!part->recordArm || part->partnerGroup < 0) continue;
    const DWORD own = m_audioGroups[static_cast<std::size_t>(part->group)].namedTrack;
    const DWORD partner = m_audioGroups[static_cast<std::size_t>(part->partnerGroup)].namedTrack;
    if (!own || !partner || !m_host->MoveTrackBlocks(partner, own)) result = 0;
  }
  return result;
}

}  // namespace mixer
