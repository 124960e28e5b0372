// The scheduling tick and its windows: loop wraps, route jumps, the song end, the count-in,
// clicks, the chase and the track mix states.
#include "engine/transport/CTransport.h"

#include "engine/midi/ChaseState.h"
#include "engine/transport/PlayerEvent.h"
#include "song/CTrack.h"
#include "song/EventKinds.h"
#include "song/PositionHandles.h"
#include "song/SysExTrack.h"

#include <algorithm>
#include <mutex>

namespace transport {
namespace {

constexpr std::int32_t kRestartGap = 15360;  // four 4/4 measures after a loop from tick 0
// Holds the kWindowStopPass bit (0x20000) but not kWindowStartPass (0x10000), so a stop pass drops
// the events still waiting in the send queue and a start pass keeps them.
constexpr std::uint32_t kStageFlagsThatEmpty = 0x160000;
constexpr std::uint32_t kTrackSilent = 0x1;
constexpr std::uint32_t kNotesSilent = 0x2;
// Goes into the upper half of a mix-state word when the track's transposition is off; see
// SendTrackMixStates for the packing.
constexpr std::uint32_t kNoTranspose = 128;

using TransportScheduleCoreSectionHold = std::lock_guard<std::recursive_mutex>;
using song::Position;

} // namespace

// ---- Runs ---------------------------------------------------------------------------------

std::uint32_t CTransport::TempoAt(std::int32_t tick) const {
  // The default tempo is returned as it stands when the map has no entry for the tick; a tempo
  // from the map goes through GetEffectiveTempo first.
  song::CTempo entry;
  song::MapPublisher::Reader maps = m_doc.ReadMaps();
  if (!maps->tempo.GetEntry(maps->tempo.FindIndex(tick), entry)) return song::kDefaultTempo;
  return m_doc.GetEffectiveTempo(entry.tempo);
}

// Outside a count-in the tempo is not read behind what was already sent: for tick 1000 with the
// last record at 1920, the tempo at 1920 goes out. A count-in replays earlier measures, so there
// the tick is taken exactly.
void CTransport::SendTempo(std::int32_t tick) {
  m_records.SendTempoToCore(TempoAt(m_records.CountInActive() ? tick : std::max(tick, m_records.LastSentTick())));
}

void CTransport::ResetTrackCursors(std::int32_t tick, std::int32_t kinds) {
  // The exclusive hold is why the schedulers call this between windows, after ScheduleRange has
  // released its shared hold. The song tick is set before the tracks update their playback states.
  song::SongLockHold hold(m_doc.Lock(), song::CSongLock::Exclusive);
  m_doc.SetCurrentSongTick(tick);
  for (Position p = m_doc.GetFirstTrackPosition(); p; p = p->next)
    if (m_doc.GetTrack(p)->Info().kind & kinds) m_doc.GetTrack(p)->UpdatePlaybackStates();
}

void CTransport::TakeAudioRefresh() {
  // The exchange takes the request and clears it in one step, so a request made while this one is
  // served stays set for the next batch.
  if (!m_doc.AudioRefreshRequest().exchange(0)) return;
  ResetTrackCursors(m_scheduledTick, song::kTrackKindAudio);
  // A wave file may have been written since the run asked for it.
  m_clipChannels.clear();
  SendTempo(m_scheduledTick);
}

void CTransport::ClearScheduleQueues() {
  // The queue and its head index must be reset together, because the head is an offset into the
  // vector.
  m_sendQueue.clear();
  m_sendHead = 0;
}

void CTransport::BeginRun(std::int32_t tick) {
  const song::PlayerSettings& player = m_doc.Player();
  std::uint32_t count = 0;
  std::uint32_t total = 0;
  m_doc.GetAudioBufferSizes(count, total);
  const std::uint32_t rate = player.sampleRate ? player.sampleRate : 44100;
  // One and a half times the total buffer length, in 100-ns units. With total 4, blocks of 512 and
  // a rate of 44100: 4 * 3 / 2 = 6, 6 * 512 = 3072 samples, which gives 696598, about 70 ms. The
  // 64-bit first factor keeps the product from overflowing.
  m_lookAhead = std::int64_t{total} * 3 / 2 * player.audioBlockSize * 10000000 / rate;
  m_scheduledTick = tick;
  // Counts scheduled time from the start of the run and keeps growing through loop wraps, unlike
  // m_audioWindowTime, which is a position in the song and goes back with them.
  m_scheduledTime = 0;
  m_startRefTime = RefTime(tick);
  m_tickHorizon = 0;
  m_audioHorizon = 0;
  m_audioWindowTime = m_startRefTime;
  m_audioWindowTick = tick;
  m_clipChannels.clear();
  m_recordStartTick = tick;
  m_midiDelay = player.midiToAudioDelay;
  // If memory runs out the run goes on without a route: the schedulers treat a null m_route as
  // having no item ahead, so there are no route jumps and no stop at the song end.
  try {
    m_route = std::make_unique<song::CEventListBuilder>();
    m_route->Build(tick, &m_doc);
  } catch (const std::bad_alloc&) {
    m_route.reset();
  }
  // The port index has to be built before Begin, which is handed it.
  m_doc.IndexOutputPorts();
  m_records.Begin(m_doc.Core(), m_doc.OutputIndex(), player.sysEx.words[1],
                  static_cast<std::uint8_t>(player.filters.filters[0]), tick,
                  [this](std::uint32_t tempo) { return m_doc.GetEffectiveTempo(tempo); });
  m_doc.BuildTrackIndexMap();
  SendTrackMixStates();
  ClearScheduleQueues();
  ClearDeferred();
  // The two shifts must start equal and the jump list empty: NoteTickJump raises the first when
  // the MIDI windows jump, and ScheduleAudioAhead raises the second by the same amount when the
  // audio gets there.
  m_deferredTickShift = 0;
  m_audioTickShift = 0;
  m_audioJumps.clear();
  m_audioJumpHead = 0;
  m_stages.ClearPlayed();
}

void CTransport::FlushNotes(std::int32_t tick, bool toInstruments) {
  // Callers under MIDI clock pass false for `toInstruments`, because their audio windows have not
  // reached this tick yet; ScheduleAudioAhead ends the instruments' notes when it comes to the
  // jump.
  m_records.FlushSoundingNotes(tick);
  m_stages.DrainEventQueue(tick);
  // The sequencer keeps the instruments' sounding notes itself (with or without a length):
  // they end where the audio scheduled so far ends, with all notes off after them.
  if (toInstruments && m_audio) m_audio->FlushMidi(audioengine::kSeqTimed);
}

void CTransport::EndRun() {
  // Deferred copies that the instruments have not had yet are dropped here. The scheduled tick,
  // times and horizons keep their last values until the next BeginRun.
  ClearDeferred();
  m_stages.ClearPlayed();
  m_records.Clear();
  m_route.reset();
  ClearScheduleQueues();
}

// ---- The tick -----------------------------------------------------------------------------

void CTransport::DoTimerTick() {
  TransportScheduleCoreSectionHold section(m_doc.CoreSection());
  ICoreMain* core = m_doc.Core();
  DWORD state = 0;
  if (!core || !TimerRunning() || FAILED(core->GetSyncState(&state))) return;
  if (!SyncClockRuns(state)) {
    // A song end above 0 means that ScheduleAhead has sent a stop record, so a clock at rest tells
    // that the song has played out. With no song end noted, the tick just waits.
    if (m_songEndTick > 0) SignalTransport(kEventStop);
    return;
  }
  const std::int32_t p = m_doc.GetPlayPosition();
  const bool recording = Recording();
  const std::int32_t autoStop = m_autoStopTick.load();
  // An auto-stop tick of 0 or less switches this off. The stop and the locate are only signalled
  // here; the thread takes the stop first because its event index is lower (1 before 3).
  if (autoStop >= 1 && !recording && p >= autoStop) {
    SignalTransport(kEventStop);
    SetLocateTarget(0);
    SignalTransport(kEventLocate);
    return;
  }
  const std::uint32_t playMode = m_doc.Player().sync.syncSource;
  // Set by ScheduleAhead when a loop from tick 0 ends. Stop, locate and play have indexes 1, 3 and
  // 4, so they run in that order although all three are set at once.
  if (m_restartTick >= 1 && !recording && playMode == 0 && p >= m_restartTick) {
    SignalTransport(kEventStop);
    SetLocateTarget(0);
    SignalTransport(kEventLocate);
    SignalTransport(kEventPlay);
    return;
  }
  LONG tempo = 0;
  // If the core does not give a tempo, the last known one stays.
  if (SUCCEEDED(core->GetTempo(&tempo))) m_currentTempo = song::ClampTempo(static_cast<std::uint32_t>(tempo));
  core::CorePosition position;
  position.flags = core::kPositionTicksValid | core::kPositionTimeValid;
  if (FAILED(core->GetInputPosition(&position))) return;
  if (playMode == 2) {
    // Under MIDI clock the MIDI part is measured in ticks, since the incoming clock decides how
    // long a tick lasts. With the horizon at 3840, position 0 schedules nothing (3840 < 3840 is
    // false) and position 1 schedules the next 3840 ticks, moving the horizon to 7680.
    if (m_tickHorizon < position.ticks + kBatchTicks)
      ScheduleTicksAhead(kBatchTicks);
    else
      m_records.RetryPending();
    // The audio has its own horizon, in time, because its buffers are filled ahead by m_lookAhead
    // whatever the MIDI windows have done.
    if (m_audio && m_audioHorizon < position.time100ns + m_lookAhead) ScheduleAudioAhead(kBatchTime);
    return;
  }
  // At most one batch goes out per timer tick. When enough is scheduled already, the tick is used
  // to retry records that are still pending.
  if (m_scheduledTime < position.time100ns + m_lookAhead)
    ScheduleAhead(kBatchTime);
  else
    m_records.RetryPending();
}

// ---- Batches ------------------------------------------------------------------------------

void CTransport::ScheduleAhead(std::int64_t length) {
  TakeAudioRefresh();
  // The batch is cut into pieces at the loop end and at route items. A piece ending in a jump
  // takes its share off `length`, and the loop then goes on from the jump's target with the rest.
  // The loop settings and the recording state are read once, so they stay the same for the whole
  // batch.
  const song::LoopSettings loop = m_doc.Player().loop;
  const bool recording = Recording();
  const bool internal = m_doc.Player().sync.syncSource == 0;
  while (length > 0) {
    const std::int32_t s = m_scheduledTick;
    const std::int64_t sTime = RefTime(s);
    // At least one tick, so that a short rest of a batch that rounds to no tick still moves on. At
    // 960 ticks per quarter and a tempo of 500000, a batch of 5000000 is 960 ticks: s = 1920 gives
    // e = 2880.
    const std::int32_t e = std::max(s + 1, TickAt(sTime + length));
    const auto spend = [&](std::int32_t until) {
      const std::int64_t used = RefTime(until) - sTime;
      m_scheduledTime += used;
      length -= used;
    };
    // A loop end exactly at `e` is left to the next batch, which begins there with an empty range
    // and then wraps. A position already past the loop end plays on without wrapping. Example:
    // loop 3840 to 7680, s = 7200, e = 8160: 7200 to 7680 uses 250 ms, and the other 250 ms are
    // scheduled from 3840.
    if (loop.on && loop.start < loop.end && s <= loop.end && loop.end < e) {
      ScheduleRange(s, loop.end, sTime, RefTime(loop.end), kWindowSongEvents, false);
      // Notes that reach over the loop end are closed before the jump back, or their note-offs
      // would lie beyond it. The empty stop pass after it runs the stages once more and drops
      // events delayed past the loop end.
      FlushNotes(loop.end, true);
      ScheduleRange(loop.end, loop.end, RefTime(loop.end), RefTime(loop.end), kWindowStopPass, false);
      if (loop.start == 0 && !recording && internal) {
        // The song restarts from tick 0 through stop, locate and play once the core reaches
        // the loop end; the gap keeps the core's clock running until then.
        m_restartTick = loop.end;
        const std::int32_t gapEnd = loop.end + kRestartGap;
        m_records.SendControlRecordAfter(gapEnd, kBatchTicks, kControlNone);
        if (m_audio) m_audio->ScheduleWindow(RefTime(loop.end), RefTime(gapEnd), 1);
        m_scheduledTick = gapEnd;
        // The gap counts as scheduled time, so DoTimerTick does not ask for more until the core's
        // clock comes near the end of it.
        m_scheduledTime += RefTime(gapEnd) - sTime;
        return;
      }
      spend(loop.end);
      ResetTrackCursors(loop.start);
      // The anchor ties the loop start to its song time, and it goes out before the tempo, the
      // start pass and the chase, which belong to the new pass.
      m_records.SendControlRecord(loop.start, kControlAnchor, RefTime(loop.start));
      m_records.SendControlRecord(loop.start, kControlNone, 0, true);
      SendTempo(loop.start);
      m_scheduledTick = loop.start;
      ScheduleRange(loop.start, loop.start, RefTime(loop.start), RefTime(loop.start), kWindowStartPass, false);
      // The chase comes before the next window so that controllers and the like stand as the song
      // up to the loop start leaves them, not as the loop's last events did.
      SendChaseEvents(loop.start);
      continue;
    }
    song::CEventListBuilder::Item item;
    // Kind 0 means no item before `e`, 1 a jump from `at` to another tick, 2 the end of the route.
    const int kind = m_route ? m_route->PeekItem(e, item) : 0;
    if (kind == 1 && item.at >= s) {
      std::int32_t at = 0;
      std::int32_t to = 0;
      m_route->TakeItem(at, to);
      ScheduleRange(s, at, sTime, RefTime(at), kWindowSongEvents, false);
      FlushNotes(at, true);
      ScheduleRange(at, at, RefTime(at), RefTime(at), kWindowStopPass, false);
      spend(at);
      ResetTrackCursors(to);
      m_records.SendControlRecord(to, kControlNone, 0, true);
      SendTempo(to);
      m_scheduledTick = to;
      ScheduleRange(to, to, RefTime(to), RefTime(to), kWindowStartPass, false);
      continue;
    }
    // While recording, under an external clock or with auto-stop disabled, the end item is left
    // alone and the ordinary window below plays past it; once it lies behind the window it is
    // consumed.
    if (kind == 2 && item.at >= s && internal && !recording && m_autoStopEnabled) {
      const std::int32_t z = item.at;
      m_route->NextItem();
      // DoTimerTick reads this as the sign that a stopped core clock means the end of the song.
      // The rest of the batch is given up, as nothing follows the stop record.
      m_songEndTick = z;
      ScheduleRange(s, z, sTime, RefTime(z), kWindowSongEvents, false);
      FlushNotes(z, true);
      m_records.SendControlRecord(z, kControlStop);
      m_scheduledTime += RefTime(z) - sTime;
      m_scheduledTick = z;
      return;
    }
    if (kind != 0 && item.at < s) {
      m_route->NextItem();  // an item behind the window (before the start) is consumed
      continue;
    }
    ScheduleRange(s, e, sTime, RefTime(e), kWindowSongEvents, false);
    m_scheduledTick = e;
    m_scheduledTime += length;
    return;
  }
}

std::int64_t CTransport::ScheduleTicksAhead(std::int32_t ticks) {
  // The counterpart of ScheduleAhead for MIDI clock: the batch is a number of ticks, and its
  // windows carry kWindowMidiOnly, as ScheduleAudioAhead schedules the audio separately. The
  // result is the song time covered.
  const song::LoopSettings loop = m_doc.Player().loop;
  std::int64_t scheduled = 0;
  std::int32_t remaining = ticks;
  while (remaining > 0) {
    const std::int32_t s = m_scheduledTick;
    const std::int32_t e = s + remaining;
    if (loop.on && loop.start < loop.end && s <= loop.end && loop.end < e) {
      ScheduleRange(s, loop.end, RefTime(s), RefTime(loop.end), kWindowSongEvents | kWindowMidiOnly, false);
      FlushNotes(loop.end, false);
      remaining -= loop.end - s;
      scheduled += RefTime(loop.end) - RefTime(s);
      // This must follow the window before the jump, whose deferred copies still need the old
      // shift. For a loop from 3840 to 7680 the shift grows by 3840, so an event at tick 3900 of
      // the second pass is kept as 7740 and the deferred list stays in ascending order.
      NoteTickJump(loop.end, loop.start);
      ResetTrackCursors(loop.start);
      m_records.SendControlRecord(loop.start, kControlAnchor, RefTime(loop.start));
      m_records.SendControlRecord(loop.start, kControlNone, 0, true);
      m_scheduledTick = loop.start;
      continue;
    }
    song::CEventListBuilder::Item item;
    const int kind = m_route ? m_route->PeekItem(e, item) : 0;
    if (kind != 0 && item.at >= s) {
      std::int32_t at = 0;
      std::int32_t to = 0;
      m_route->TakeItem(at, to);
      if (kind == 2) {
        m_route->NextItem();  // the end of the route does not stop an external clock
        continue;
      }
      ScheduleRange(s, at, RefTime(s), RefTime(at), kWindowSongEvents | kWindowMidiOnly, false);
      FlushNotes(at, false);
      remaining -= at - s;
      scheduled += RefTime(at) - RefTime(s);
      NoteTickJump(at, to);
      ResetTrackCursors(to);
      m_records.SendControlRecord(to, kControlNone, 0, true);
      m_scheduledTick = to;
      continue;
    }
    if (kind != 0) {
      m_route->NextItem();
      continue;
    }
    ScheduleRange(s, e, RefTime(s), RefTime(e), kWindowSongEvents | kWindowMidiOnly, false);
    scheduled += RefTime(e) - RefTime(s);
    m_scheduledTick = e;
    remaining = 0;
  }
  // Grows by the full batch even when the song jumped back, since it is compared with the core's
  // tick count and not with a song tick.
  m_tickHorizon += ticks;
  return scheduled;
}

// ---- One window ---------------------------------------------------------------------------

void CTransport::ScheduleRange(std::int32_t from, std::int32_t to, std::int64_t fromTime,
                               std::int64_t toTime, std::uint32_t flags, bool masterOnly) {
  // The MIDI-only flag is internal, so it is taken off before the stages see the flags.
  const bool withAudio = m_audio && !(flags & kWindowMidiOnly);
  flags &= ~std::uint32_t{kWindowMidiOnly};
  // Opens the audio window that ScheduleWindow closes at the end. Clicks, clips and instrument
  // events must be handed over between the two calls; clip starts are relative to `fromTime`.
  if (withAudio) m_audio->QueueSequencerEvent(fromTime);
  const std::uint32_t stageFlags = flags | kWindowSongEvents;
  const std::size_t firstNew = m_sendQueue.size();
  {
    // The shared hold covers only the reading of the song. The events are copied into the queue,
    // so the song stage and the sending below run without it.
    song::SongLockHold hold(m_doc.Lock(), song::CSongLock::Shared);
    if (flags & kWindowSongEvents) {
      QueueClicks(from, to);
      if (withAudio) QueueAudioClicks(from, to, fromTime);
    }
    std::uint16_t index = 0;
    // The index counts skipped tracks too, which keeps it in step with the one word per track of
    // SendTrackMixStates. Index 0 is the master track and passes whatever its kind.
    for (Position p = m_doc.GetFirstTrackPosition(); p; p = p->next, ++index) {
      const song::CTrack& track = *m_doc.GetTrack(p);
      if (index > 0 && track.Info().kind == song::kTrackKindAudio && withAudio && (flags & kWindowSongEvents) &&
          !masterOnly)
        QueueTrackClips(p, fromTime, toTime);
      if (index > 0 && track.Info().kind != song::kTrackKindMidi) continue;
      const std::size_t trackFirst = m_sendQueue.size();
      if (flags & kWindowSongEvents) QueueTrackEvents(p, index, from, to);
      // A track's stage gets only the events from `trackFirst` on, thus not those of other tracks
      // or of earlier windows. It also runs when the track added nothing, as in a start or stop
      // pass.
      m_stages.Run(track.PluginManager(), kStageTrack, m_sendQueue, trackFirst, from, to, stageFlags, 0,
                   index);
      if (masterOnly) break;
    }
  }
  m_stages.Run(m_doc.PluginManager(), kStageSong, m_sendQueue, firstNew, from, to, stageFlags, m_midiDelay, 0);
  if (m_sendQueue.size() > firstNew) {
    // The window's events join the ones still waiting, in time order (equal ticks keep the
    // order they were taken in: clicks, then tracks in order).
    const auto byTick = [](const ScheduledEvent& a, const ScheduledEvent& b) { return a.tick < b.tick; };
    // Only the new part needs sorting, as the waiting part from m_sendHead is in order already.
    // Both steps are stable, so at equal ticks a waiting event goes before a new one.
    std::stable_sort(m_sendQueue.begin() + static_cast<std::ptrdiff_t>(firstNew), m_sendQueue.end(), byTick);
    std::inplace_merge(m_sendQueue.begin() + static_cast<std::ptrdiff_t>(m_sendHead),
                       m_sendQueue.begin() + static_cast<std::ptrdiff_t>(firstNew), m_sendQueue.end(), byTick);
  }
  // Without an engine there is no one to take the copies later, so none are kept.
  const bool deferred = m_audio && !withAudio && m_audio->HasEngine();
  SendDue(from, to, withAudio ? InstrumentCopy::Timed : deferred ? InstrumentCopy::Deferred : InstrumentCopy::None);
  if (flags & kStageFlagsThatEmpty) ClearScheduleQueues();
  // Brings the output up to the end of the window even if no event fell into it.
  m_records.SendControlRecord(to, kControlNone);
  m_doc.SetCurrentSongTick(to);
  if (withAudio) m_audio->ScheduleWindow(fromTime, toTime, 1);
}

void CTransport::Stamp(ScheduledEvent& e) const {
  if (e.trackIndex != 0) Delay(e, m_midiDelay);
}

void CTransport::Delay(ScheduledEvent& e, std::int64_t delay) const {
  if (delay == 0) return;
  // The delay is a time, so the tick goes through song time and back, which follows tempo changes.
  // At 960 ticks per quarter and a tempo of 500000, a delay of 500000 (50 ms) moves tick 960 to
  // 1056. A negative delay stops at the last record sent, so the records keep their order.
  e.tick = std::max(TickAt(RefTime(e.tick) + delay), m_records.LastSentTick());
}

void CTransport::QueueTrackEvents(Position trackPos, std::uint16_t index, std::int32_t from,
                                  std::int32_t to) {
  const song::CTrack& track = *m_doc.GetTrack(trackPos);
  const song::SongTrackInfo& info = track.Info();
  // A track's own delay adds to the MIDI delay (not for the master track): the window takes
  // the events that sound in it once delayed.
  const std::int64_t delay = index == 0 ? 0 : m_midiDelay + info.extWords[song::kTrackDelayWord];
  if (delay != 0) {
    // The window is moved back by the delay and its events are moved forward again below. With a
    // delay worth 96 ticks, the window 960 to 1920 takes the song's events from 864 to 1824. If
    // both ends fall before the song start, both become 0 and nothing is taken.
    from = TickAt(std::max<std::int64_t>(0, RefTime(from) - delay));
    to = TickAt(std::max<std::int64_t>(0, RefTime(to) - delay));
  }
  const std::uint32_t handle = song::PositionHandles::HandleOf(trackPos);
  const bool sendsSysEx = index == 0 || song::IsSysExTrack(info, m_doc.MergedMaster());
  for (Position b = track.Blocks().GetHeadPosition(); b; b = b->next) {
    const song::CBlock& block = *track.Blocks().GetAt(b);
    const song::SongBlockInfo& bi = block.Info();
    if (bi.mute != 0 || bi.start >= to) continue;
    // The events may come from another block, but they are placed at this block's start. If none
    // is resolved, the block's own events are used.
    const song::CBlock* source = m_doc.ResolveEventBlock(trackPos, b);
    if (!source) source = &block;
    // The play cursor points into this block's own event list, so it cannot be used for another
    // source; that one is walked from its head and the test against `from` drops what is too
    // early.
    Position e = source == &block && block.PlaybackState().playCursor
                     ? block.PlaybackState().playCursor
                     : source->Events().GetHeadPosition();
    for (; e; e = e->next) {
      const song::SongEventData& d = source->Events().GetAt(e)->Data();
      const std::int32_t tick = bi.start + d.time;
      if (tick >= to) break;
      if (tick < from || d.type == MPWAVE || d.type == MPNULL) continue;
      const bool sysEx = d.type == MPSYS_EX1 || d.type == MPSYS_EX2;
      if (sysEx && !sendsSysEx) continue;
      ScheduledEvent out;
      out.tick = tick;
      out.type = d.type;
      // A track channel below 16 overrides the event's own; from 16 up the event keeps its
      // channel. Track channel 9 sends an event of channel 2 on 9, track channel 16 leaves it on
      // 2.
      out.channel = static_cast<std::uint8_t>((info.channel < 16 ? info.channel : d.channel) & 0x0F);
      std::copy(std::begin(d.data), std::end(d.data), out.data);
      out.length = d.length;
      out.port = info.port;
      out.trackIndex = index;
      out.trackHandle = handle;
      if (sysEx && index != 0) {
        // A track's system-exclusive messages go out as the master track's.
        const Position master = m_doc.GetFirstTrackPosition();
        out.port = m_doc.GetTrack(master)->Info().port;
        out.trackIndex = 0;
        out.trackHandle = song::PositionHandles::HandleOf(master);
      }
      // The long data is copied because the event is sent after the song lock is released, and it
      // may wait in the queue for a later window.
      if (d.longData && d.longSize) out.longData.assign(d.longData, d.longData + d.longSize);
      Delay(out, delay);
      m_sendQueue.push_back(std::move(out));
    }
  }
}

void CTransport::ForEachBeat(std::int32_t from, std::int32_t to,
                             const std::function<void(std::int32_t, bool, std::int32_t)>& beat) const {
  song::MapPublisher::Reader maps = m_doc.ReadMaps();
  song::CMeter meter;
  song::MusicalPosition m = maps->meter.TickToMeasure(from, &meter);
  // The start of the beat holding `from` is taken, and if it lies before `from` the next beat is.
  // With 960 ticks per beat, the range 1000 to 2880 begins at 1920 and leaves out 2880, so
  // adjoining windows do not call the same beat twice.
  std::int32_t at = maps->meter.MeasureToTick({m.measure, m.beat, 0});
  if (at < from) {
    at += meter.ticksPerBeat;
    m = maps->meter.TickToMeasure(at, &meter);
  }
  while (at < to) {
    beat(at, m.beat == 1, meter.ticksPerBeat);
    at += meter.ticksPerBeat;
    // The meter is looked up again after each beat, so a change of meter takes effect at the beat
    // where it starts.
    m = maps->meter.TickToMeasure(at, &meter);
  }
}

void CTransport::QueueClicks(std::int32_t from, std::int32_t to) {
  const song::ClickSettings& click = m_doc.Player().click;
  std::int32_t port = -1;
  if (click.outputPort != 0xFFFFFFFFu)
    port = m_shell ? m_shell->DefaultMidiOutput() : static_cast<std::int32_t>(click.outputPort);
  const std::uint32_t master = song::PositionHandles::HandleOf(m_doc.GetFirstTrackPosition());
  ForEachBeat(from, to, [&](std::int32_t beat, bool accent, std::int32_t ticksPerBeat) {
    ScheduledEvent on;
    on.tick = beat;
    on.trackHandle = master;
    on.type = MPSEQSHORT;
    on.channel = static_cast<std::uint8_t>(click.word & 0x0F);
    on.port = port;
    on.data[0] = 0;
    on.data[1] = accent ? click.bytes[0] : click.bytes[2];
    on.data[2] = accent ? click.bytes[1] : click.bytes[3];
    ScheduledEvent off = on;
    off.data[0] = 1;
    off.data[2] = 0;
    // The click ends half a beat later, but inside this window, so no note-off is left over at a
    // wrap or stop. A beat at 1920 with 960 ticks per beat would end at 2400; with `to` = 2000 it
    // ends at 1999.
    off.tick = std::min(beat + ticksPerBeat / 2, to - 1);
    Stamp(on);
    Stamp(off);
    m_sendQueue.push_back(std::move(on));
    m_sendQueue.push_back(std::move(off));
  });
}

void CTransport::SendDue(std::int32_t from, std::int32_t to, InstrumentCopy copy) {
  // Tick by tick from `from` to `to` - 1: first the note-offs due, then the events due. Ticks
  // where nothing is due are skipped; the records are the same.
  std::int32_t a = from;
  while (a < to) {
    // Note-offs go first, so a note ending on the tick where the same key is struck again does not
    // cut off the new one.
    m_records.AdvanceNoteOffs(a);
    while (m_sendHead < m_sendQueue.size() && m_sendQueue[m_sendHead].tick <= a) {
      ScheduledEvent& e = m_sendQueue[m_sendHead++];
      // An event left behind the current tick goes out now, since the records must not run
      // backwards.
      if (e.tick < a) e.tick = a;
      m_records.SendPlayerEvent(e);
      if (copy == InstrumentCopy::Timed) m_audio->SendMidiEvent(ToInstrumentEvent(e), audioengine::kSeqTimed);
      else if (copy == InstrumentCopy::Deferred) {
        m_deferred.push_back(e);
        m_deferred.back().tick += m_deferredTickShift;
      }
      m_stages.Played(e, a);
    }
    std::int32_t next = to;
    if (m_sendHead < m_sendQueue.size()) next = std::min(next, m_sendQueue[m_sendHead].tick);
    next = std::min(next, m_records.NextNoteOffTick());
    // Jumps to the nearest of window end, next event and next note-off, but by at least one tick
    // so the loop ends. From 960 with an event at 1200 and a note-off at 1100, the next tick
    // handled is 1100.
    a = std::max(a + 1, next);
  }
  if (m_sendHead == m_sendQueue.size()) ClearScheduleQueues();
}

// ---- Count-in -----------------------------------------------------------------------------

LeadInSettings LeadInOf(const song::PlayerSettings& player) {
  // A stored 20 counts as 12 measures; 0 stays 0.
  const std::uint32_t* words = player.stepRecord.words;
  return {std::min(words[1], kMaxLeadInMeasures), words[0]};
}

void CTransport::RunCountIn(std::int32_t r, const LeadInSettings& leadIn) {
  const std::uint32_t n = leadIn.measures;
  // Set before the tempo goes out, because SendTempo then reads the tempo at the exact tick of the
  // measures being replayed.
  m_records.SetCountIn(true, r);
  m_recordStartTick = r;
  if (m_audio) m_audio->SetModeFlags(kAudioModeCountIn);
  const song::MusicalPosition rm = m_doc.TickToMeasure(r);
  const std::int64_t countInStart = m_scheduledTime;
  // The song can play only if enough measures lie before the one holding the record start.
  // Recording in measure 5 with two measures starts at measure 3; in measure 2 there is no room
  // and the clicks below are used.
  if ((leadIn.options & kLeadInPlaysSong) && static_cast<std::int32_t>(n) < rm.measure) {
    const std::int32_t from = m_doc.MeasureToTick({rm.measure - static_cast<std::int32_t>(n), 1, 0});
    m_records.SendControlRecord(from, kControlAnchor, RefTime(from));
    SendTempo(from);
    ResetTrackCursors(from);
    ScheduleRange(from, r, RefTime(from), RefTime(r), kWindowSongEvents, false);
    m_scheduledTime += RefTime(r) - RefTime(from);
  } else {
    // The measure holding the record start is clicked `n` times, going back to its start with an
    // anchor after each pass, and then once more up to the record start. In 4/4 with r = 8640, m =
    // 7680 and n = 2, the passes are 7680 to 11520 twice and then 7680 to 8640.
    const std::int32_t m = m_doc.MeasureToTick({rm.measure, 1, 0});
    const std::int32_t length = m_doc.MeasureToTick({rm.measure + 1, 1, 0}) - m;
    m_records.SendControlRecord(m, kControlAnchor, RefTime(m));
    SendTempo(m);
    ResetTrackCursors(m);
    for (std::uint32_t i = 0; i < n; ++i) {
      ScheduleRange(m, m + length, RefTime(m), RefTime(m + length), kWindowSongEvents, true);
      m_records.SendControlRecord(m, kControlAnchor, RefTime(m));
      SendTempo(m);
      ResetTrackCursors(m);
      m_scheduledTime += RefTime(m + length) - RefTime(m);
    }
    if (r > m) {
      ScheduleRange(m, r, RefTime(m), RefTime(r), kWindowSongEvents, true);
      m_scheduledTime += RefTime(r) - RefTime(m);
    }
  }
  // Taken before m_scheduledTime goes back to 0 below, as the audio engine is told the length of
  // the count-in at the end.
  const std::int64_t countInLength = m_scheduledTime - countInStart;
  m_records.SetCountIn(false, r);
  m_records.SendControlRecord(r, kControlCountInEnd);
  // The count-in has moved the block cursors, so they are put back to where the recording begins.
  ResetTrackCursors(r);
  m_startRefTime = RefTime(r);
  m_scheduledTime = 0;
  m_scheduledTick = r;
  if (m_audio) {
    m_audio->SetModeFlags(kAudioModeStopped);
    m_audio->SetRecordRange(countInLength);
  }
}

// ---- Chase --------------------------------------------------------------------------------

void CTransport::SendChaseEvents(std::int32_t tick) {
  std::vector<song::ChaseEvent> events;
  {
    // Held until FoldAndSend is done, so the song cannot change between collecting the events and
    // sending the result.
    song::SongLockHold hold(m_doc.Lock(), song::CSongLock::Shared);
    bool master = true;
    for (Position p = m_doc.GetFirstTrackPosition(); p; p = p->next) {
      const song::CTrack& track = *m_doc.GetTrack(p);
      const song::SongTrackInfo& info = track.Info();
      const bool skip = master || info.kind != song::kTrackKindMidi || info.mute;
      master = false;
      if (skip) continue;
      for (Position b = track.Blocks().GetHeadPosition(); b; b = b->next) {
        const song::CBlock& block = *track.Blocks().GetAt(b);
        if (block.Info().mute != 0 || block.Info().start >= tick) continue;
        const song::CBlock* source = m_doc.ResolveEventBlock(p, b);
        if (!source) continue;
        for (Position e = source->Events().GetHeadPosition(); e; e = e->next) {
          const song::SongEventData& d = source->Events().GetAt(e)->Data();
          const std::int32_t at = block.Info().start + d.time;
          // An event exactly at `tick` is left out, because the window that starts there sends it.
          if (at >= tick) break;
          song::ChaseEvent c;
          c.time = at;
          c.port = info.port;
          c.channel = static_cast<std::uint32_t>(info.channel < 16 ? info.channel : d.channel);
          c.event = d;
          events.push_back(c);
        }
      }
    }
    if (events.empty()) return;
    std::uint16_t trackIndex = 0;
    hostmidi::ChaseState chase([&](const song::SongEventData& d, LONG port, std::uint32_t channel) {
      ScheduledEvent out;
      // Whatever time the collected events had, the result goes out at the chase tick.
      out.tick = tick;
      out.type = d.type;
      out.channel = static_cast<std::uint8_t>(channel & 0x0F);
      std::copy(std::begin(d.data), std::end(d.data), out.data);
      out.port = port;
      out.trackIndex = trackIndex;
      if (d.longData && d.longSize) out.longData.assign(d.longData, d.longData + d.longSize);
      m_records.SendPlayerEvent(out);
      m_stages.Played(out, tick);
    });
    // The events were gathered track by track, so they have to be put in time order before
    // folding, or a later track's older value could win over a newer one. Equal times keep the
    // track order.
    std::stable_sort(events.begin(), events.end(),
                     [](const song::ChaseEvent& a, const song::ChaseEvent& b) { return a.time < b.time; });
    chase.FoldAndSend(events);
  }
}

// ---- Track mix states ---------------------------------------------------------------------

void CTransport::SendTrackMixStates() {
  std::vector<std::uint32_t> words;
  {
    song::SongLockHold hold(m_doc.Lock(), song::CSongLock::Shared);
    bool anySolo = false;
    // The master track's solo flag does not count, so it cannot silence the others.
    for (Position p = m_doc.GetFirstTrackPosition(); p; p = p->next)
      if (p != m_doc.GetFirstTrackPosition() && m_doc.GetTrack(p)->Info().solo) anySolo = true;
    for (Position p = m_doc.GetFirstTrackPosition(); p; p = p->next) {
      const song::SongTrackInfo& info = m_doc.GetTrack(p)->Info();
      std::uint32_t state = 0;
      std::uint32_t transpose = kNoTranspose;
      if (p == m_doc.GetFirstTrackPosition()) {
        state = m_doc.Player().click.clickMode == 0 ? kNotesSilent : 0;
      } else {
        // Once a track is soloed, solo alone decides and mute is ignored: a track both soloed and
        // muted sounds, while an unmuted one without solo is silent.
        state = (anySolo ? !info.solo : info.mute != 0) ? kTrackSilent : 0;
        if (info.transposeEnabled) transpose = static_cast<std::uint32_t>(info.transpose) & 0xFFFF;
      }
      // State in the lower half, transposition in the upper. A silent track without transposition
      // gives 0x00800001, a sounding one moved by -2 gives 0xFFFE0000.
      words.push_back(state | transpose << 16);
    }
  }
  // The same words go to the stages, the core and the audio engine, after the song lock is
  // released; their order is the track order, starting with the master track.
  m_stages.SetTrackStates(static_cast<std::uint32_t>(words.size()), words.data());
  if (ICoreMain* core = m_doc.Core())
    core->SetTrackStates(static_cast<LONG>(words.size()), reinterpret_cast<const DWORD*>(words.data()));
  if (m_audio) m_audio->SetTrackStates(static_cast<std::uint32_t>(words.size()), words.data());
}

} // namespace transport
