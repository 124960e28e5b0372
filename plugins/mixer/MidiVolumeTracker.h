#pragma once
// MidiVolumeTracker: the MIDI side of the mixer's levels. The song's MIDI parts are not mixed
// by the engine; their level is the volume (control change 7) the song sends on each port and
// channel, and a device's master level its master-volume message. The tracker remembers the
// song's own values, rewrites them in the player's outgoing event lists with the user's
// faders and the backing part's scale, re-sends the master volume after every system-on
// message and, on soft-synthesizer ports, adds the part parameters that switch the drum
// part's voice.
//
// Threads: Load on the UI thread; the two handlers on the player's threads. The caller holds
// the document lock around every call. The handlers allocate nothing of their own: the
// messages they insert are built in fixed buffers.
#include "plugins/mixer/CTrackMap.h"
#include "player/PlayerInterfaces.h"

#include <array>
#include <vector>

namespace mixer {

/// What the handlers report to the document. [player thread, document lock held]
class VolumeTrackerSink {
 public:
  /// Guide part `part` took the volume the song sent.
  virtual void PartVolumeFollowed(int part) = 0;
  /// The groups' MIDI volumes changed: the song-stored setting is to be written again.
  virtual void MidiVolumesChanged() = 0;

 protected:
  ~VolumeTrackerSink() = default;
};

class MidiVolumeTracker {
 public:
  /// Where the handlers report; null (the default) drops the reports.
  void SetSink(VolumeTrackerSink* sink) { m_sink = sink; }
  struct Port {
    DWORD id = 0;
    bool softSynth = false;
    std::array<BYTE, 16> volumes{};
    std::array<LONGLONG, 16> times{};  ///< the song time (music time) of each volume
  };

  /// Replaces the port list and resets the volume state.
  void Load(std::vector<Port> ports);
  void Clear() { m_ports.clear(); m_portIds.clear(); }
  bool HasPorts() const { return !m_ports.empty(); }
  int FindPort(DWORD id) const;
  /// Whether the soft synthesizer serves port `id` (false for a port not in the list).
  bool IsSoftSynthPort(DWORD id) const;
  /// Master volume 127 and every channel volume 100.
  void ResetVolumeState();

  /// Queue bit 0: rewrites volumes and master volumes, inserts the master volume after a
  /// system-on message and the drum part's parameters on soft-synthesizer ports. E_FAIL
  /// without ports or when a step of the walk fails.
  HRESULT RewriteEventList(IMPEventList* list, CTrackMap& map);
  /// Queue bit 2: raises the groups' meters with the notes played, lets a guide part follow
  /// the song's volume while the user set none and sends the group's volume again where the
  /// device got another, and re-sends the master volume when a device got another one.
  /// E_FAIL without ports.
  HRESULT WatchEventList(IMPEventList* list, CTrackMap& map);
  /// One event of a chase through a track on `port` up to `position` (music time), the
  /// event at `time`: a volume of `channel` and a master volume are taken when they are no
  /// earlier than the ones known. Nothing for a port not in the list.
  void ChaseEvent(const tagMPEVENT& event, LONGLONG time, DWORD channel, DWORD port, LONGLONG position);

  /// The master fader's decibels plus the song's master volume's, as a MIDI value.
  BYTE EffectiveMasterVolume(const CTrackMap& map) const;
  BYTE SongChannelVolume(int port, int channel) const { return m_ports[static_cast<std::size_t>(port)].volumes[static_cast<std::size_t>(channel)]; }
  BYTE MasterVolume() const { return m_masterVolume; }

 private:
  bool RewriteEvent(tagMPEVENT& event, CTrackMap& map);
  HRESULT InsertMasterVolumeAfterSystemOn(IMPEventList* list, const tagMPEVENT& event, int port, const CTrackMap& map);
  HRESULT InsertDrumPartMessages(IMPEventList* list, const tagMPEVENT& event, CTrackMap& map);
  void SetPortFilter(IMPEventList* list);

  VolumeTrackerSink* m_sink = nullptr;
  std::vector<Port> m_ports;
  std::vector<DWORD> m_portIds;
  /// The port filter handed to the player's lists: a list keeps the pointer and reads it on
  /// every walk, so it is the tracker's own, set afresh over m_portIds by every handler.
  MPFILTERLIST m_portFilter{};
  BYTE m_masterVolume = 127;
  LONGLONG m_masterVolumeTime = 0;
};

}  // namespace mixer
