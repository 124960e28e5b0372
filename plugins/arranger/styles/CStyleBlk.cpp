/*
 * Plays one style section as a block of the song, following the chords in force and sending only
 * what changes. The base player's events pass through Output, which mutes, routes and filters them
 * before they reach the sink, then records what was sent. The record has two parts: a controller
 * cache by output channel, shared by all blocks, and the last event of each channel, kept per
 * block. OnPlayStart uses the cache to undo expression and pitch bend left on its channels, and
 * Chase sends the stored setup again for a start inside the block.
 */
#include "plugins/arranger/styles/CStyleBlk.h"

#include "platform/archive/CArchive.h"
#include "plugins/arranger/editor/CAaBase.h"
#include "plugins/arranger/styles/StyleBlockHost.h"

#include <algorithm>
#include <utility>

namespace arranger {

namespace {

// One above the largest MIDI data byte, 127, so no real value equals it and the first value after
// a reset passes the filter.
constexpr BYTE kUnset = 128;
constexpr BYTE kExpression = 11;

/// The cached values of one channel: the controllers below, the program, the pitch bend.
enum CacheSlot { kBankMsb, kBankLsb, kVolume, kPan, kReverb, kChorus, kSend94, kPortamento, kExpressionSlot,
                 kProgram, kBendLsb, kBendMsb, kCacheSlots };

/// The cache slot of a controller whose repeats are left out; -1 for the others.
int ControllerSlot(BYTE controller) {
  // Expression is missing here on purpose of the filter's rule: its slot records a value to undo
  // at the next start, not one whose repeats are dropped.
  switch (controller) {
    case 0: return kBankMsb;
    case 32: return kBankLsb;
    case 7: return kVolume;
    case 10: return kPan;
    case 91: return kReverb;
    case 93: return kChorus;
    case 94: return kSend94;
    case 84: return kPortamento;
    default: return -1;
  }
}

/// One cache for every block of the plug-in; blocks play under the document's lock.
std::array<std::array<BYTE, kCacheSlots>, 16> g_controllerCache = [] {
  std::array<std::array<BYTE, kCacheSlots>, 16> cache{};
  for (auto& channel : cache) channel.fill(kUnset);
  return cache;
}();

} // namespace

CStyleBlk::CStyleBlk(StyleBlockHost* host) : m_host(host) {}

CStyleBlk::~CStyleBlk() = default;

// Affects all blocks at once: the next controllers and programs go out again, and OnPlayStart no
// longer knows of an expression or bend to undo.
void CStyleBlk::ResetControllerCache() {
  for (auto& channel : g_controllerCache) channel.fill(kUnset);
}

// Reads 16 values, one per channel; null keeps the present mutes.
void CStyleBlk::SetMute(const int* mutes) {
  if (mutes) std::copy_n(mutes, 16, m_mute.begin());
}

void CStyleBlk::SetTempo(const BYTE* tempo) {
  if (tempo) std::copy_n(tempo, 3, m_tempo.begin());
}

void CStyleBlk::ClearLastEvents() { m_lastEvents.fill(LastEvent{}); }

bool CStyleBlk::LookUpChord(DWORD time, ChordInForce* chord) {
  // When a lookup is set its answer is final: if it has no chord, the host is not asked.
  if (m_chordLookup) return m_chordLookup->GetChord(time, chord);
  return m_host && m_host->GetChordAt(time, chord);
}

void CStyleBlk::QueryChord(DWORD time) {
  ChordInForce chord;
  if (!LookUpChord(time, &chord)) {
    CStylePlayer::QueryChord(time);
    return;
  }
  m_chord = chord.code;
  // Times before the song's start are raised to 0, because a negative value such as -1 would
  // become 4294967295 as a DWORD.
  m_chordStart = static_cast<DWORD>(std::max<std::int64_t>(0, chord.start));
  m_nextChordTime = static_cast<DWORD>(std::max<std::int64_t>(0, chord.nextStart));
  m_nextChord = chord.nextCode;
}

void CStyleBlk::OnChordChange(DWORD time) {
  if (!m_host) return;
  ChordInForce chord;
  if (LookUpChord(time, &chord)) {
    m_chord = chord.code;
    m_chordStart = static_cast<DWORD>(std::max<std::int64_t>(0, chord.start));
    m_nextChordTime = static_cast<DWORD>(std::max<std::int64_t>(0, chord.nextStart));
    m_nextChord = chord.nextCode;
    return;
  }
  // With no chord found, the one announced as next comes into force and holds until the song's
  // end.
  m_chord = m_nextChord;
  m_chordStart = m_nextChordTime;
  m_nextChordTime = static_cast<DWORD>(std::max<std::int64_t>(0, m_host->GetSongEnd()));
}

void CStyleBlk::Play(DWORD time, IMPEventList* sink, BOOL sendSetup, BOOL fullSetup) {
  if (!sink) return;
  // Repeats are thus recognised only within one call; an event equal to one from an earlier Play
  // is not taken for a repeat.
  ClearLastEvents();
  CStylePlayer::Play(time, sink, sendSetup, fullSetup);
}

void CStyleBlk::OnPlayStart(DWORD time, IMPEventList* sink) {
  if (!sink) return;
  for (int source = 0; source < 16; ++source) {
    const int channel = m_channelMap[source];
    // A mapped channel of 16 or more has no cache row, so this source is skipped.
    if (channel >= 16) continue;
    auto& cache = g_controllerCache[channel];
    tagMPEVENT event{};
    event.dwCh = static_cast<DWORD>(channel);
    event.rtTime = time;
    if (cache[kExpressionSlot] != kUnset) {
      event.eStatus = MPCNTRL_CHNG;
      event.byPost1 = kExpression;
      event.byPost2 = 127;
      // Cleared before sending, so that a second source mapped to the same channel does not send
      // the reset again.
      cache[kExpressionSlot] = kUnset;
      Output(sink, event);
    }
    if (cache[kBendLsb] != kUnset || cache[kBendMsb] != kUnset) {
      event.eStatus = MPPITCH_BEND;
      // Data bytes 0 and 64 are the bend's centre: 64 * 128 = 8192.
      event.byPost1 = 0;
      event.byPost2 = 64;
      cache[kBendLsb] = cache[kBendMsb] = kUnset;
      Output(sink, event);
    }
  }
}

bool CStyleBlk::IsFirstBlock() { return m_host && m_host->IsFirstBlock(this); }

bool CStyleBlk::PassesSendFilter(const tagMPEVENT& event) const {
  if (event.dwCh >= 16) return false;
  const LastEvent& last = m_lastEvents[event.dwCh];
  // All fields have to match, including port and track, so Output must fill those in before it
  // asks.
  const bool repeat = last.kind == static_cast<DWORD>(event.eStatus) && last.port == event.dwPortID &&
                      last.channel == event.dwCh && last.track == event.dwTrackID && last.time == event.rtTime &&
                      last.first == event.byPost1 && last.second == event.byPost2;
  const auto& cache = g_controllerCache[event.dwCh];
  switch (event.eStatus) {
    case MPSYS_EX1:
    case MPSYS_EX2:
    case MPMETA:
    case MPNOTE_ON:
    case MPNOTE_OFF:
    case MPPOLY_AFTER:
    case MPAFTER_TOUCH: return true;
    case MPPITCH_BEND: return !repeat;
    case MPCNTRL_CHNG: {
      // Controllers and programs on channel 0 do not pass, whatever their value.
      if (event.dwCh == 0 || repeat) return false;
      const int slot = ControllerSlot(event.byPost1);
      // A controller with a slot passes only when its value changes: volume 100 sent again later
      // is dropped. One without a slot is stopped only by an exact repeat.
      return slot < 0 || cache[slot] != event.byPost2;
    }
    case MPPROG_CHNG: return event.dwCh != 0 && cache[kProgram] != event.byPost1;
    default: return false;
  }
}

void CStyleBlk::UpdateCache(const tagMPEVENT& event) {
  auto& cache = g_controllerCache[event.dwCh];
  auto remember = [&] {
    m_lastEvents[event.dwCh] = {static_cast<DWORD>(event.eStatus), event.dwPortID, event.dwCh, event.dwTrackID,
                                event.rtTime, event.byPost1, event.byPost2};
  };
  if (event.eStatus == MPPROG_CHNG) {
    cache[kProgram] = event.byPost1;
  } else if (event.eStatus == MPPITCH_BEND) {
    remember();
    // A centred bend, like expression 127 below, is stored as unset, meaning OnPlayStart has
    // nothing to undo.
    const bool centre = event.byPost1 == 0 && event.byPost2 == 64;
    cache[kBendLsb] = centre ? kUnset : event.byPost1;
    cache[kBendMsb] = centre ? kUnset : event.byPost2;
  } else if (event.eStatus == MPCNTRL_CHNG) {
    remember();
    if (event.byPost1 == kExpression) cache[kExpressionSlot] = event.byPost2 == 127 ? kUnset : event.byPost2;
    const int slot = ControllerSlot(event.byPost1);
    if (slot >= 0) cache[slot] = event.byPost2;
  }
}

void CStyleBlk::Output(IMPEventList* sink, const tagMPEVENT& original) {
  if (!m_host || original.dwCh >= 16) return;
  tagMPEVENT event = original;
  const bool note = event.eStatus == MPNOTE_ON || event.eStatus == MPNOTE_OFF;
  const bool partOn = m_host->IsNoteTrackingOff(event.dwCh);
  // Comes before the mute and the routing, so the host hears of notes that are not sent. Channels
  // tracked here are the very ones the later IsNoteTrackingOff test keeps from the sink.
  if (note && event.dwCh >= 8 && !partOn) m_host->TrackNote(event.dwCh, event.byPost1, event.eStatus == MPNOTE_ON);
  if (note && m_mute[event.dwCh]) return;
  if (event.eStatus == MPSYS_EX1 || event.eStatus == MPSYS_EX2) {
    // System exclusive messages belong to no part: they take the host's own track and port, and
    // channel 0 carries them past the channel test below.
    event.dwTrackID = m_host->GetSysExTrack();
    event.dwPortID = m_host->GetDefaultPort();
    event.dwCh = 0;
    if (!event.dwTrackID || !event.dwPortID) return;
  } else {
    event.dwPortID = m_host->GetChannelPort(event.dwCh);
    event.dwTrackID = m_host->GetChannelTrack(event.dwCh);
    if (!event.dwTrackID) return;
  }
  if (!m_host->IsArrangementPresent() || !PassesSendFilter(event)) return;
  if (event.dwCh != 0 && !m_host->IsNoteTrackingOff(event.dwCh)) return;
  event.eTimeFormat = MPTIME_MUSIC;
  event.pUnkExtData = nullptr;
  CStylePlayer::Output(sink, event);
  // Only after sending, so that a dropped event leaves no trace in the cache.
  UpdateCache(event);
}

BOOL CStyleBlk::Chase(DWORD time, IMPEventList* sink, const int* channelMask, DWORD kindMask, const BYTE* controllerMask) {
  if (time < m_timeTop || time > m_timeEnd || !channelMask) return FALSE;
  ClearLastEvents();
  // The part of each chosen channel: the source channel the map sends there (0 for channel 0).
  std::array<int, 16> parts{};
  parts.fill(-1);
  for (int channel = 0; channel < 16; ++channel) {
    if (!channelMask[channel]) continue;
    if (channel == 0) parts[0] = 0;
    for (int source = 0; source < 16; ++source)
      if (m_channelMap[source] == channel) parts[channel] = source;
  }
  const bool first = IsFirstBlock();
  auto send = [&](const StylePlayerEvent& stored) {
    tagMPEVENT event = stored.event;
    // Everything chased is stamped with the start time, so the order of sending alone decides
    // which value holds.
    event.rtTime = time;
    if (event.eStatus == MPSYS_EX1 || event.eStatus == MPSYS_EX2) {
      if (!(kindMask & 0x30000) || stored.data.empty() || IsSystemModeMessage(stored.data)) return;
      event.dwCh = 0;
      event.dwSize = static_cast<DWORD>(stored.data.size());
      event.pData = const_cast<BYTE*>(stored.data.data()); // the receiver copies it
    } else if (event.eStatus == MPCNTRL_CHNG) {
      // A null controller mask lets all controllers through. Notes and pitch bends are not chased
      // at all.
      if (!(kindMask & MPCNTRL_CHNG) || (controllerMask && !controllerMask[event.byPost1 & 127])) return;
    } else if (event.eStatus != MPPROG_CHNG || !(kindMask & MPPROG_CHNG)) {
      return;
    }
    if (sink) Output(sink, event);
    else if (m_host) m_host->SendNow(event);
  };
  for (const auto* lists : {&m_setup, &m_pattern}) {
    // Merges the channels' lists by time: each keeps its own position, and the earliest waiting
    // event goes next, the lower channel first on a tie. All setup events go before the first
    // pattern event.
    std::array<std::size_t, 16> next{};
    while (true) {
      int best = -1;
      for (int channel = 0; channel < 16; ++channel) {
        if (parts[channel] < 0) continue;
        const StyleEventList& list = (*lists)[parts[channel]];
        if (next[channel] >= list.size()) continue;
        // In the song's first block only events before `time` are sent; in other blocks the lists
        // are sent whole. The position does not advance here, so the list waits until the merge
        // ends.
        if (first && m_timeTop + list[next[channel]].event.rtTime >= time) continue;
        if (best < 0 || list[next[channel]].event.rtTime < (*lists)[parts[best]][next[best]].event.rtTime) best = channel;
      }
      if (best < 0) break;
      send((*lists)[parts[best]][next[best]++]);
    }
  }
  return TRUE;
}

void CStyleBlk::CopyFrom(const CStyleBlk* source, DWORD top, DWORD end) {
  if (!source) return;
  m_timeTop = top;
  m_timeEnd = end;
  m_fileName = source->m_fileName;
  m_styleName = source->m_styleName;
  m_sectionName = source->m_sectionName;
  m_tempo = source->m_tempo;
  m_mute = source->m_mute;
  m_numerator = source->m_numerator;
  m_denominatorExponent = source->m_denominatorExponent;
  m_measureClock = source->m_measureClock;
  m_sectionClock = source->m_sectionClock;
  m_portIds = source->m_portIds;
  m_channelMap = source->m_channelMap;
  m_trackIds = source->m_trackIds;
  m_tables = source->m_tables;
  // The events are added behind those already held, not put in their place, so a block that is not
  // empty keeps its old ones too. The host and the chord lookup are not taken over.
  for (const auto& [to, from] : {std::pair{&m_setup, &source->m_setup}, std::pair{&m_pattern, &source->m_pattern}})
    for (int channel = 0; channel < 16; ++channel)
      (*to)[channel].insert((*to)[channel].end(), (*from)[channel].begin(), (*from)[channel].end());
}

} // namespace arranger
