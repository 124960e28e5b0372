/*
 * Keeps the song's own volumes apart from the user's levels and applies the user's levels to event
 * lists. RewriteEventList remembers what the song sent, alters the events and inserts extra
 * messages; WatchEventList leaves the events alone, compares them with the track map's values and
 * has a level sent again where they differ. ChaseEvent fills the same volume state from single
 * events of a track. Both list walks are limited to the loaded ports, so Load must come first.
 */
#include "plugins/mixer/MidiVolumeTracker.h"

#include "plugins/mixer/ControlChangeWalk.h"
#include "plugins/mixer/MixerLookupTables.h"

#include <algorithm>
#include <cstring>

namespace mixer {

namespace {

// The kinds of event each walk asks for; a new branch in a walk's handler needs its kind here too.
constexpr DWORD kRewriteFilter = MPSYS_EX1 | MPSYS_EX2 | MPPROG_CHNG | MPCNTRL_CHNG | MPPATCH;
constexpr DWORD kWatchFilter = MPSYS_EX1 | MPSYS_EX2 | MPCNTRL_CHNG | MPNOTE_ON | MPNOTE_OFF;
constexpr BYTE kMidiVolumeTrackerVolumeController = 7;
constexpr BYTE kDefaultChannelVolume = 100;
// Counted from zero, so this is MIDI channel 10, the percussion channel of General MIDI.
constexpr DWORD kMidiVolumeTrackerDrumChannel = 9;
constexpr BYTE kMidiVolumeTrackerGmSystemOn[] = {0x7E, 0x7F, 0x09, 0x01, 0xF7};
constexpr BYTE kMidiVolumeTrackerQeltSystemOn[] = {0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
constexpr std::size_t kMidiVolumeTrackerMasterVolumeLength = 7;
// Index of the high seven bits of the 14-bit master volume; the byte before it holds the low
// seven.
constexpr std::size_t kMasterValueByte = 5;

bool IsLong(const tagMPEVENT& e, std::size_t length) {
  return e.eStatus == MPSYS_EX1 && e.pData && e.dwSize == length;
}

// Byte 1, the device number, and byte 4, the low value bits, are left unchecked, so a master
// volume for any device matches.
bool IsMasterVolume(const tagMPEVENT& e) {
  return IsLong(e, kMidiVolumeTrackerMasterVolumeLength) && e.pData[0] == 0x7F && e.pData[2] == 0x04 && e.pData[3] == 0x01 &&
         e.pData[6] == 0xF7;
}

template <std::size_t N>
bool Is(const tagMPEVENT& e, const BYTE (&bytes)[N]) {
  return IsLong(e, N) && std::memcmp(e.pData, bytes, N) == 0;
}

/// A system-exclusive event over `data` at `from`'s time, port and track.
tagMPEVENT LongEvent(const tagMPEVENT& from, BYTE* data, DWORD size, DWORD port, DWORD track) {
  tagMPEVENT e{};
  e.eStatus = MPSYS_EX1;
  e.dwPortID = port;
  e.dwTrackID = track;
  e.rtTime = from.rtTime;
  e.eTimeFormat = from.eTimeFormat;
  e.dwSize = size;
  // The event only borrows the buffer, so the caller's array has to outlive the event's use.
  e.pData = data;
  return e;
}

}  // namespace

void MidiVolumeTracker::Load(std::vector<Port> ports) {
  m_ports = std::move(ports);
  // The ids are repeated in a vector of their own because the port filter takes a plain array of
  // them.
  m_portIds.clear();
  for (const Port& p : m_ports) m_portIds.push_back(p.id);
  ResetVolumeState();
}

// The result indexes m_ports and holds only until the next Load or Clear; callers must check for
// -1 before using it.
int MidiVolumeTracker::FindPort(DWORD id) const {
  for (std::size_t i = 0; i < m_ports.size(); ++i)
    if (m_ports[i].id == id) return static_cast<int>(i);
  return -1;
}

bool MidiVolumeTracker::IsSoftSynthPort(DWORD id) const {
  const int port = FindPort(id);
  return port >= 0 && m_ports[static_cast<std::size_t>(port)].softSynth;
}

void MidiVolumeTracker::ResetVolumeState() {
  m_masterVolume = 127;
  m_masterVolumeTime = 0;
  for (Port& p : m_ports) {
    p.volumes.fill(kDefaultChannelVolume);
    p.times.fill(0);
  }
}

void MidiVolumeTracker::ChaseEvent(const tagMPEVENT& e, LONGLONG time, DWORD channel, DWORD portId,
                                   LONGLONG position) {
  const int port = FindPort(portId);
  if (port < 0 || time > position) return;
  if (e.eStatus == MPCNTRL_CHNG && e.byPost1 == kMidiVolumeTrackerVolumeController && (e.dwCh & 0xF) == (channel & 0xF)) {
    Port& p = m_ports[static_cast<std::size_t>(port)];
    // Equal times pass: of two volumes at time 480 the one chased last wins, and one at 479 is
    // then ignored.
    if (time < p.times[channel & 0xF]) return;
    p.times[channel & 0xF] = time;
    p.volumes[channel & 0xF] = e.byPost2;
  } else if (IsMasterVolume(e) && time >= m_masterVolumeTime) {
    // One master volume and one time serve all ports, unlike the channel volumes, which each port
    // has for itself.
    m_masterVolumeTime = time;
    m_masterVolume = e.pData[kMasterValueByte];
  }
}

BYTE MidiVolumeTracker::EffectiveMasterVolume(const CTrackMap& map) const {
  static const CVolumeScale scale;
  const int fader = std::clamp(static_cast<int>(const_cast<CTrackMap&>(map).GetMasterPart().volume), 0, 127);
  // The levels are added in decibels, not in MIDI steps. A fader at 57 (-10 dB) with a song volume
  // of 127 (0 dB) gives -10 dB, which becomes 71; a sum above 0 dB ends at 127.
  return static_cast<BYTE>(scale.DbToVolume(static_cast<double>(scale.FaderToDb(fader)) + scale.VolumeToDb(m_masterVolume)));
}

void MidiVolumeTracker::SetPortFilter(IMPEventList* list) {
  m_portFilter = {static_cast<DWORD>(m_portIds.size()), m_portIds.data()};
  list->MPSetWindow(&m_portFilter, nullptr);
}

// Returns true only when it altered e, which tells RewriteEventList to write the event back. The
// song's value is stored before it is overwritten, so it stays known whatever the user has set.
bool MidiVolumeTracker::RewriteEvent(tagMPEVENT& e, CTrackMap& map) {
  const int port = FindPort(e.dwPortID);
  if (e.eStatus == MPCNTRL_CHNG && e.byPost1 == kMidiVolumeTrackerVolumeController) {
    if (port < 0) return false;
    const DWORD channel = e.dwCh & 0xF;
    m_ports[static_cast<std::size_t>(port)].volumes[channel] = e.byPost2;
    CMIDIGroupInfo& group = map.GetMidiGroup(static_cast<int>(channel));
    // A volume set by the user replaces the song's outright; the backing scale is not applied to
    // it.
    if (group.userVolume) {
      if (e.byPost2 == group.volume) return false;
      e.byPost2 = static_cast<BYTE>(group.volume);
      return true;
    }
    int value = e.byPost2;
    // The scale is a percentage and the result is capped at the MIDI maximum: 90 at 50 gives 45,
    // while 90 at 150 gives 135 and so 127.
    if (map.IsBackingChannel(static_cast<int>(channel)))
      value = std::min(127, value * map.GetBackingPart().volumeScale / 100);
    const bool changed = value != e.byPost2;
    group.volume = value;
    e.byPost2 = static_cast<BYTE>(value);
    if (m_sink) m_sink->MidiVolumesChanged();
    return changed;
  }
  if (IsMasterVolume(e)) {
    m_masterVolume = e.pData[kMasterValueByte];
    // Soft-synthesizer ports keep the song's message as sent; its value is only remembered.
    if (port >= 0 && m_ports[static_cast<std::size_t>(port)].softSynth) return false;
    const BYTE effective = EffectiveMasterVolume(map);
    if (effective == e.pData[kMasterValueByte]) return false;
    // The low bits are cleared so that the message carries exactly the effective value.
    e.pData[kMasterValueByte - 1] = 0;
    e.pData[kMasterValueByte] = effective;
    return true;
  }
  return false;
}

HRESULT MidiVolumeTracker::InsertMasterVolumeAfterSystemOn(IMPEventList* list, const tagMPEVENT& e, int port,
                                                          const CTrackMap& map) {
  if (!Is(e, kMidiVolumeTrackerGmSystemOn) && !Is(e, kMidiVolumeTrackerQeltSystemOn)) return S_OK;
  // The reset covers all ports, not just this event's. It must precede EffectiveMasterVolume, so
  // that the inserted value is the fader's level against a song volume of 127.
  ResetVolumeState();
  if (port >= 0 && m_ports[static_cast<std::size_t>(port)].softSynth) return S_OK;
  BYTE data[kMidiVolumeTrackerMasterVolumeLength] = {0x7F, 0x7F, 0x04, 0x01, 0x00, EffectiveMasterVolume(map), 0xF7};
  const tagMPEVENT volume = LongEvent(e, data, sizeof data, e.dwPortID, e.dwTrackID);
  return list->MPInsertEvent(0, &volume);
}

HRESULT MidiVolumeTracker::InsertDrumPartMessages(IMPEventList* list, const tagMPEVENT& e, CTrackMap& map) {
  if ((e.dwCh & 0xF) != kMidiVolumeTrackerDrumChannel) return S_OK;
  const DWORD control = map.ControlTrack();
  if (!control) return S_OK;
  // The messages go to slot 0's port and the control track, not to the port and track of the event
  // they are made from.
  const DWORD port = map.GetSlotPort(0);
  // The part parameters to send: {address, value}; 1 bank MSB, 2 bank LSB, 3 program.
  BYTE parameters[3][2] = {};
  int count = 0;
  auto add = [&](BYTE address, BYTE value) {
    parameters[count][0] = address;
    parameters[count][1] = value;
    ++count;
  };
  if (e.eStatus == MPPROG_CHNG) {
    add(3, e.byPost1);
  } else if (e.eStatus == MPCNTRL_CHNG && (e.byPost1 == 0 || e.byPost1 == 32)) {
    // Controllers 0 and 32 carry the high and low bank bytes, so controller 32 with value 5
    // becomes address 2 with value 5.
    add(e.byPost1 == 0 ? 1 : 2, e.byPost2);
  } else if (e.eStatus == MPPATCH) {
    // A patch carries the bank and the program at once and fills all three entries, the bank ahead
    // of the program.
    add(1, e.byPost1);
    add(2, e.byPost2);
    add(3, e.byPost3);
  }
  HRESULT result = S_OK;
  for (int i = 0; i < count; ++i) {
    BYTE data[8] = {0x43, 0x10, 0x4C, 0x08, static_cast<BYTE>(kMidiVolumeTrackerDrumChannel), parameters[i][0], parameters[i][1], 0xF7};
    const tagMPEVENT message = LongEvent(e, data, sizeof data, port, control);
    // A failed insert does not stop the remaining ones, but it does decide the result.
    if (FAILED(list->MPInsertEvent(0, &message))) result = E_FAIL;
  }
  return result;
}

HRESULT MidiVolumeTracker::RewriteEventList(IMPEventList* list, CTrackMap& map) {
  if (!list || m_ports.empty()) return E_FAIL;
  SetPortFilter(list);
  return ForEachListEvent(list, kRewriteFilter, [&](tagMPEVENT& e, DWORD position) {
    if (RewriteEvent(e, map)) list->MPSetEvent(position, &e);
    const int port = FindPort(e.dwPortID);
    InsertMasterVolumeAfterSystemOn(list, e, port, map);
    if (port >= 0 && m_ports[static_cast<std::size_t>(port)].softSynth) InsertDrumPartMessages(list, e, map);
  });
}

HRESULT MidiVolumeTracker::WatchEventList(IMPEventList* list, CTrackMap& map) {
  if (!list || m_ports.empty()) return E_FAIL;
  SetPortFilter(list);
  return ForEachListEvent(list, kWatchFilter, [&](tagMPEVENT& e, DWORD) {
    const int channel = static_cast<int>(e.dwCh & 0xF);
    CMIDIGroupInfo& group = map.GetMidiGroup(channel);
    if (e.eStatus == MPNOTE_ON) {
      // The walk only ever raises the level; a softer note leaves it alone.
      if (group.meterLevel < e.byPost2) group.meterLevel = e.byPost2;
    } else if (e.eStatus == MPCNTRL_CHNG && e.byPost1 == kMidiVolumeTrackerVolumeController) {
      // Without a volume of the user's the part shows the song's.
      const int part = map.FindGuidePartByChannel(channel);
      if (!group.userVolume && part >= 0) {
        map.GetGuidePart(part)->volume = group.volume;
        if (m_sink) m_sink->PartVolumeFollowed(part);
      }
      if (group.volume != e.byPost2) map.SetGroupVolumeState(channel, group.volume, group.userVolume);
    } else if (IsMasterVolume(e) && !IsSoftSynthPort(e.dwPortID) &&
               e.pData[kMasterValueByte] != EffectiveMasterVolume(map)) {
      map.ResendMasterVolume();
    }
  });
}

}  // namespace mixer
