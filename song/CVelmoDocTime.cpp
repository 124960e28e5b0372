// CVelmoDoc: the meter, tempo and key maps, their publication, the conversions and the tempo
// settings.
#include "song/CVelmoDoc.h"

#include "song/EventKinds.h"

#include <cmath>
#include <new>

namespace song {

// Keeps meter, tempo and key maps in one published set, which the conversions read and the rebuild
// methods replace. A rebuild copies the current set, builds one map in the copy and publishes the
// whole, so the other two maps carry over. Tempo settings take effect on the map through
// ApplyTempoMode, so they must be stored before it runs. UpdateTempoAt then derives the song tempo
// and the effective tempo for a tick.
std::unique_ptr<SongMaps> CVelmoDoc::CopyMaps() const {
  return std::unique_ptr<SongMaps>(new (std::nothrow) SongMaps(m_maps.Current()));
}

template <class Build>
bool CVelmoDoc::RebuildMaps(Build build) {
  std::unique_ptr<SongMaps> maps = CopyMaps();
  // Without memory for the copy, the set already published stays in use.
  if (!maps) return false;
  const bool ok = build(*maps);
  PublishMaps(std::move(maps));  // a failed build keeps the entries made before the fault
  return ok;
}

bool CVelmoDoc::RebuildMeterMap() {
  SongLockHold hold(m_lock, CSongLock::Shared);
  const CBlock* master = GetMasterBlock();
  if (!master) return false;
  return RebuildMaps([master](SongMaps& maps) { return maps.meter.Build(*master); });
}

bool CVelmoDoc::RebuildKeyMap() {
  SongLockHold hold(m_lock, CSongLock::Shared);
  const CBlock* master = GetMasterBlock();
  if (!master) return false;
  return RebuildMaps([master](SongMaps& maps) { return maps.key.Build(*master); });
}

bool CVelmoDoc::ApplyTempoMode() {
  SongLockHold hold(m_lock, CSongLock::Shared);
  const CBlock* master = GetMasterBlock();
  // Only Fixed mode can do without a master block; Build then receives a null master.
  if (!master && m_tempoSettings.mode != TempoMode::Fixed) return false;
  return RebuildMaps(
      [this, master](SongMaps& maps) { return maps.tempo.Build(master, m_tempoSettings); });
}

std::int64_t CVelmoDoc::TickToRefTime(std::int32_t tick) const {
  return ReadMaps()->tempo.TickToRefTime(tick);
}

std::int32_t CVelmoDoc::RefTimeToTick(std::int64_t refTime) const {
  return ReadMaps()->tempo.RefTimeToTick(refTime);
}

MusicalPosition CVelmoDoc::TickToMeasure(std::int32_t tick, CMeter* used) const {
  return ReadMaps()->meter.TickToMeasure(tick, used);
}

std::int32_t CVelmoDoc::MeasureToTick(const MusicalPosition& position) const {
  return ReadMaps()->meter.MeasureToTick(position);
}

std::int32_t CVelmoDoc::GetFirstMeasure() const { return ReadMaps()->meter.FirstMeasure(); }

std::uint32_t CVelmoDoc::GetEffectiveTempo(std::uint32_t tempo) const {
  return m_tempoSettings.Effective(tempo);
}

void CVelmoDoc::UpdateTempoAt(std::int32_t tick) {
  CTempo entry;
  {
    // The reader lives in its own scope, so the map set is released before the service calls
    // below. A tick without an entry leaves both tempos as they were.
    MapPublisher::Reader maps = ReadMaps();
    if (!maps->tempo.GetEntry(maps->tempo.FindIndex(tick), entry)) return;
  }
  m_songTempo = entry.tempo;
  m_effectiveTempo = GetEffectiveTempo(entry.tempo);
  // Both stored tempos are already updated here; only the core and the notice are skipped.
  if (m_syncSource == 2) return;  // MIDI clock drives the tempo
  m_services->SetCoreTempo(m_effectiveTempo);
  m_services->PostNotify(1254, 9, static_cast<std::intptr_t>(m_effectiveTempo));
}

std::uint32_t CVelmoDoc::GetTempo(bool asPercentage) const {
  // The percentage is the inverse of the scale: a scale of 0.5 reads as 200. A scale of 0 falls
  // through to the effective tempo.
  if (asPercentage && m_tempoSettings.scale != 0.0f)
    return static_cast<std::uint32_t>(std::lround(100.0 / m_tempoSettings.scale));
  return m_effectiveTempo;
}

void CVelmoDoc::SetTempo(std::uint32_t value, bool asPercentage) {
  if (IsAudioRecording()) {
    m_services->ShowMessage(kStrBusy, kMbIconWarning);
    return;
  }
  // A percentage of 0 would make an infinite scale: it is refused like a recording refusal
  // would be, without a change.
  if (asPercentage && value == 0) return;
  if (!asPercentage) value = ClampTempo(value);
  switch (m_tempoSettings.mode) {
    case TempoMode::Song:
      m_tempoSettings.mode = TempoMode::Fixed;
      m_tempoSettings.fixedTempo = value;
      break;
    case TempoMode::Scaled: {
      // Inverse of GetTempo: 200 percent gives 100 / 200 = 0.5. A plain value is divided by the
      // song tempo, so half the song tempo also gives 0.5.
      const float scale = asPercentage ? 100.0f / static_cast<float>(value)
                                       : static_cast<float>(value) / static_cast<float>(m_songTempo);
      if (scale != m_tempoSettings.scale) m_tempoSettings.scale = scale;
      break;
    }
    case TempoMode::Fixed:
      m_tempoSettings.fixedTempo = value;
      break;
  }
  m_tempoChanged.store(1);
  ApplyTempoMode();
  m_services->PostNotify(1254, 4, 0);
  if (TransportBits() & kPlaying) m_services->UpdateAutoStopTick();
}

void CVelmoDoc::SetTempoMode(TempoMode mode) {
  // Tested before the recording check, so asking for the mode already set shows no busy message.
  if (mode == m_tempoSettings.mode) return;
  if (IsAudioRecording()) {
    m_services->ShowMessage(kStrBusy, kMbIconWarning);
    return;
  }
  m_tempoChanged.store(1);
  m_tempoSettings.mode = mode;
  ApplyTempoMode();
  m_services->PostNotify(1254, 4, 0);
  // Has to follow ApplyTempoMode, because it looks up the tempo in the newly published map.
  UpdateTempoAt(CurrentSongTick());
  if (TransportBits() & kPlaying) m_services->UpdateAutoStopTick();
}

} // namespace song
