// The audio side of the scheduling windows: the metronome's audio clicks, the clips and the
// volume and pan points of the audio tracks, and the audio windows ahead under MIDI clock.
#include "engine/transport/CTransport.h"

#include "audiofiles/AudioFile.h"
#include "audiofiles/WaveParser.h"
#include "engine/transport/PlayerEvent.h"
#include "song/CTrack.h"
#include "song/EventKinds.h"
#include "platform/com/WideText.h"
#include "song/PositionHandles.h"

#include <algorithm>

namespace transport {
namespace {

using song::Position;

// The lengths of the two metronome samples (100-ns units).
constexpr std::int64_t kAccentClickEnd = 370068;
constexpr std::int64_t kClickEnd = 392063;
constexpr std::uint8_t kVolumeController = 7;
constexpr std::uint8_t kPanController = 10;

} // namespace

std::uint32_t CTransport::ClipChannels(const std::wstring& path) {
  const auto known = m_clipChannels.find(path);
  if (known != m_clipChannels.end()) return known->second;
  std::uint32_t channels = 0;
  if (std::unique_ptr<audiofiles::AudioFile> file = audiofiles::OpenAudioFile(std::filesystem::path(com::ToUtf8(path)))) {
    audiofiles::WaveLayout layout;
    std::string error;
    if (audiofiles::ParseWave(*file, layout, error)) channels = layout.format.channels >= 2 ? 2 : 1;
  }
  m_clipChannels.emplace(path, channels);
  return channels;
}

void CTransport::QueueAudioClicks(std::int32_t from, std::int32_t to, std::int64_t fromTime) {
  if (!m_audio || m_doc.Player().click.monitorSwitch == 0) return;
  ForEachBeat(from, to, [&](std::int32_t beat, bool accent, std::int32_t) {
    audioengine::AudioClipRecord clip;
    clip.clipId = ++m_clickClipCounter;
    clip.name = accent ? "MetroH" : "MetroL";
    clip.start = RefTime(beat) - fromTime;
    clip.sourceEnd = accent ? kAccentClickEnd : kClickEnd;
    clip.channels = 2;
    m_audio->AddTrackClip(clip);
  });
}

void CTransport::QueueTrackClips(Position trackPos, std::int64_t fromTime, std::int64_t toTime) {
  if (!m_audio) return;
  const song::CTrack& track = *m_doc.GetTrack(trackPos);
  const song::SongTrackInfo& info = track.Info();
  const std::uint32_t handle = song::PositionHandles::HandleOf(trackPos);
  const std::int64_t length = toTime - fromTime;
  // The track's delay moves its clips and their volume and pan points later (or earlier).
  const std::int64_t delay = info.extWords[song::kTrackDelayWord];
  const std::int32_t firstPoint = TickAt(std::max<std::int64_t>(0, fromTime - delay));
  const std::int32_t endPoint = TickAt(std::max<std::int64_t>(0, toTime - delay));
  std::uint32_t clipId = 0;
  for (Position b = track.Blocks().GetHeadPosition(); b; b = b->next, ++clipId) {
    const song::CBlock& block = *track.Blocks().GetAt(b);
    const song::BlockPlaybackState& state = block.PlaybackState();
    if (state.wavePath.empty() || block.Info().mute != 0 || state.clipEnd <= state.clipStart) continue;
    // Where in the file the window starts: the clip plays from the block's start.
    const std::int64_t cursor = state.clipStart + fromTime - delay - RefTime(block.Info().start);
    if (cursor >= state.clipEnd || cursor + length <= state.clipStart) continue;
    const std::uint32_t channels = ClipChannels(state.wavePath);
    if (channels == 0) continue;
    audioengine::AudioClipRecord clip;
    clip.mixerTrackId = handle;
    clip.outputIndex = static_cast<std::uint32_t>(std::max(0, info.port));
    clip.trackKey = handle;
    clip.clipId = clipId;
    clip.name = com::ToUtf8(state.wavePath);
    clip.start = std::max<std::int64_t>(0, state.clipStart - cursor);
    clip.sourceStart = std::max(cursor, state.clipStart);
    clip.sourceEnd = std::min(cursor + length, state.clipEnd);
    clip.tail = std::max<std::int64_t>(0, cursor + length - state.clipEnd);
    clip.channels = channels;
    if (!m_audio->AddTrackClip(clip)) continue;
    for (Position e = block.Events().GetHeadPosition(); e; e = e->next) {
      const song::SongEventData& d = block.Events().GetAt(e)->Data();
      const std::int32_t tick = block.Info().start + d.time;
      if (tick >= endPoint) break;
      if (tick < firstPoint || d.type != MPCNTRL_CHNG) continue;
      if (d.data[0] != kVolumeController && d.data[0] != kPanController) continue;
      const std::int64_t at = std::clamp<std::int64_t>(RefTime(tick) + delay - fromTime, 0, length - 1);
      m_audio->AddTrackControlEvent(handle, clipId, at, d.data[0], d.data[1]);
    }
  }
}

void CTransport::SendDeferredToInstruments(std::int32_t to) {
  // The MIDI windows run ahead of the audio ones: each copy waits for the audio window that
  // holds its tick (a late one goes with the next window, at its start). The copies lie on
  // the straight line of the MIDI windows; the audio window's ticks are the song's.
  const std::int32_t lineTo = to + m_audioTickShift;
  while (m_deferredHead < m_deferred.size() && m_deferred[m_deferredHead].tick < lineTo) {
    ScheduledEvent e = m_deferred[m_deferredHead++];
    e.tick -= m_audioTickShift;
    m_audio->SendMidiEvent(ToInstrumentEvent(e), audioengine::kSeqTimed);
  }
  if (m_deferredHead == m_deferred.size()) ClearDeferred();
}

void CTransport::ClearDeferred() {
  m_deferred.clear();
  m_deferredHead = 0;
}

void CTransport::NoteTickJump(std::int32_t at, std::int32_t to) {
  m_deferredTickShift += at - to;
  if (m_audio) m_audioJumps.push_back({at, to});
}

void CTransport::ScheduleAudioWindow(std::int32_t from, std::int32_t to, std::int64_t fromTime,
                                     std::int64_t toTime) {
  m_audio->QueueSequencerEvent(fromTime);
  {
    song::SongLockHold hold(m_doc.Lock(), song::CSongLock::Shared);
    QueueAudioClicks(from, to, fromTime);
    for (Position p = m_doc.GetFirstTrackPosition(); p; p = p->next)
      if (m_doc.GetTrack(p)->Info().kind == song::kTrackKindAudio) QueueTrackClips(p, fromTime, toTime);
  }
  SendDeferredToInstruments(to);
  m_audio->ScheduleWindow(fromTime, toTime, 1);
}

void CTransport::ScheduleAudioAhead(std::int64_t length) {
  if (!m_audio) return;
  std::int64_t scheduled = 0;
  while (scheduled < length) {
    const std::int64_t fromTime = m_audioWindowTime;
    const std::int32_t from = m_audioWindowTick;
    std::int64_t toTime = fromTime + (length - scheduled);
    std::int32_t to = std::max(from, TickAt(toTime));
    const TickJump* jump = m_audioJumpHead < m_audioJumps.size() ? &m_audioJumps[m_audioJumpHead] : nullptr;
    // Where the MIDI windows stand on this pass of the audio: the audio waits there for them,
    // so that it never plays past a wrap or jump they have not made yet.
    const std::int32_t scheduledMidi = m_scheduledTick + m_deferredTickShift - m_audioTickShift;
    if (jump && jump->at <= to) {
      to = jump->at;
      toTime = RefTime(to);
    } else if (!jump && to > scheduledMidi) {
      to = std::max(from, scheduledMidi);
      toTime = RefTime(to);
    }
    if (toTime > fromTime) {
      ScheduleAudioWindow(from, to, fromTime, toTime);
      scheduled += toTime - fromTime;
      m_audioWindowTime = toTime;
      m_audioWindowTick = to;
    }
    if (!jump || jump->at != to) break;
    // The instruments' notes end where the audio before the jump ends, as at a wrap on the
    // internal clock; the clips go on from the jump's target, read from the song again.
    m_audio->FlushMidi(audioengine::kSeqTimed);
    m_audioTickShift += jump->at - jump->to;
    m_audioWindowTick = jump->to;
    m_audioWindowTime = RefTime(jump->to);
    if (++m_audioJumpHead == m_audioJumps.size()) {
      m_audioJumps.clear();
      m_audioJumpHead = 0;
    }
  }
  m_audioHorizon += scheduled;
}

} // namespace transport
