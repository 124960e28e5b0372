/*
 * Finds and stretches the audio clips on the song's audio tracks. Both methods walk tracks, blocks
 * and events in turn and pass over events without a wave record. The search takes the song lock
 * shared, the stretch takes it exclusively. Stretching sets m_audioStretched, which later calls
 * consult.
 */
#include "song/CVelmoDoc.h"

#include <cstring>

namespace song {

namespace {

constexpr std::int32_t kFirstUserAudioIndex = 65;
constexpr std::int32_t kLastUserAudioIndex = 80;

bool IsUserAudioIndex(std::int32_t index) {
  return index >= kFirstUserAudioIndex && index <= kLastUserAudioIndex;
}

} // namespace

bool CVelmoDoc::HasUserAudioTrack(bool userOnly, bool outsideUser) {
  SongLockHold hold(Lock(), CSongLock::Shared);
  for (Position t = GetFirstTrackPosition(); t; t = t->next) {
    const CTrack* track = GetTrack(t);
    if (track->Info().kind != kTrackKindAudio) continue;
    const bool user = IsUserAudioIndex(track->Info().index);
    // userOnly takes precedence: outsideUser has an effect only when it is false. With both false,
    // all audio tracks count.
    if ((userOnly && !user) || (!userOnly && outsideUser && user)) continue;
    for (Position b = track->Blocks().GetHeadPosition(); b; b = b->next) {
      const CBlock* block = track->Blocks().GetAt(b);
      for (Position e = block->Events().GetHeadPosition(); e; e = e->next)
        if (block->Events().GetAt(e)->Wave()) return true;
    }
  }
  return false;
}

void CVelmoDoc::StretchUserAudio(double ratio, bool* changed) {
  // Exclusive, not shared: the clips and block ends change under a player that reads them.
  SongLockHold hold(Lock(), CSongLock::Exclusive);
  // At tempo 100 an unstretched song is left alone; once stretched, it is processed even at 100.
  if (!m_audioStretched && GetTempo(true) == 100) return;
  // The ratio is cut to thousandths: 1.2345 becomes 1234, and a clipEnd of 10000 becomes 12340.
  const auto scale = static_cast<std::int64_t>(ratio * 1000);
  for (Position t = GetFirstTrackPosition(); t; t = t->next) {
    CTrack* track = GetTrack(t);
    if (track->Info().kind != kTrackKindAudio) continue;
    for (Position b = track->Blocks().GetHeadPosition(); b; b = b->next) {
      CBlock* block = track->Blocks().GetAt(b);
      for (Position e = block->Events().GetHeadPosition(); e; e = e->next) {
        CSongEvent* event = block->Events().GetAt(e);
        const SongWaveRecord* stored = event->Wave();
        if (!stored) continue;
        m_audioStretched = true;
        if (changed) *changed = true;
        // The clip changes even where its block keeps its end.
        RequestAudioRefresh();
        SongWaveRecord wave = *stored;
        wave.clipEnd = scale * wave.clipEnd / 1000;
        std::memcpy(event->LongData(), &wave, sizeof wave);
        // A clip whose end falls before its start counts as length 0.
        const std::int64_t clipLength = std::max<std::int64_t>(wave.clipEnd - wave.clipStart, 0);
        const std::int32_t end = RefTimeToTick(
            TickToRefTime(block->Info().start + event->Data().time) + clipLength);
        if (end != block->Info().end) {
          block->SetEnd(end);
          Broadcast(MPMSG_DATA_CHANGED, MPDATA_BLOCK, 0x10020, {t, b});
        }
      }
    }
  }
}

} // namespace song
