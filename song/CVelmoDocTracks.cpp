// CVelmoDoc: the track list operations and the default song.
#include "song/CVelmoDoc.h"

#include <new>

namespace song {

// Edits the track list and keeps what refers to tracks in step with it. InsertTrack, DeleteTrack
// and MoveTrack hold the document lock exclusively, need an open step, change the list, record an
// undo entry, run AfterTrackListChange and broadcast at the end. SetTrackInfo compares a request
// with the track's present values, gathers the differences as flag bits and hands an index change
// to MoveTrack. A move gives the track a new position, so callers must go on with the returned
// one. DeleteAllTracks and CreateDefaultSong record no undo entries.
void CVelmoDoc::SendTrackMixStates() {
  std::vector<TrackMixState> states;
  for (Position p = m_tracks.GetHeadPosition(); p; p = p->next) {
    const SongTrackInfo& info = m_tracks.GetAt(p)->Info();
    TrackMixState s;
    s.playState = info.mute ? 0 : 1;
    // Solo overrides mute: a track with both set is sent as 2, a muted one as 0 and a plain one as
    // 1.
    if (info.solo) s.playState = 2;
    s.transpose = info.transposeEnabled ? info.transpose : 128;
    states.push_back(s);
  }
  m_services->SendTrackMixStates(states);
}

// The published index map is a sealed snapshot, so readers go on seeing the old indexes until it
// is rebuilt here.
void CVelmoDoc::AfterTrackListChange() {
  RenumberTracks();
  BuildTrackIndexMap();
  SendTrackMixStates();
}

// Takes ownership in either case: when nullptr comes back, the track has been destroyed. Numbers
// and index map are not refreshed.
Position CVelmoDoc::AddTrackAtEnd(std::unique_ptr<CTrack> track) {
  try {
    return m_tracks.AddTail(std::move(track));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

Position CVelmoDoc::SetTrackInfo(Position track, const SongTrackInfo& requested,
                                 bool withExtension) {
  if (!track) return nullptr;
  CTrack* t = m_tracks.GetAt(track);
  const SongTrackInfo& old = t->Info();
  SongTrackInfo info = requested;
  const std::uint32_t bits = TransportBits();
  const bool playing = bits & kPlaying;
  const bool recording = bits & kRecording;
  std::uint32_t flags = 0;
  bool mixStates = false;
  bool chaseTrack = false;
  bool chaseAll = false;
  // Puts the old value back into the request and marks the edit as refused, so one locked field
  // does not stop the others from being applied.
  auto keep = [&](auto& field, auto oldValue) {
    field = oldValue;
    m_editFlags |= kEditRefusedBusy;
  };
  if (info.kind != old.kind) {
    if (playing || recording)
      keep(info.kind, old.kind);
    else
      flags |= 0x1;
  }
  // Playback alone locks port and channel of a MIDI track; an audio track is locked only while
  // playing and recording together.
  const bool lockRouting = (playing && old.kind == kTrackKindMidi) ||
                           (playing && recording && old.kind == kTrackKindAudio);
  if (info.port != old.port) {
    if (lockRouting)
      keep(info.port, old.port);
    else
      flags |= 0x10;
  }
  if (info.channel != old.channel) {
    if (lockRouting)
      keep(info.channel, old.channel);
    else
      flags |= 0x20;
  }
  if (info.reserved != old.reserved) flags |= 0x40;
  if (info.transpose != old.transpose) flags |= 0x80, mixStates = true;
  // The old value is nonzero only when solo is being switched off, and then this track is chased.
  // Switching mute off chases with a null track instead.
  if (info.solo != old.solo) flags |= 0x1000, mixStates = true, chaseTrack = old.solo != 0;
  if (info.mute != old.mute) flags |= 0x2000, mixStates = true, chaseAll = old.mute != 0;
  if (info.index != old.index) {
    if (recording)
      keep(info.index, old.index);
    else
      flags |= 0x100;
  }
  if (info.name != old.name) flags |= 0x200;
  if (withExtension) {
    if (info.transposeEnabled != old.transposeEnabled) flags |= 0x2, mixStates = true;
    if (info.extWords[0] != old.extWords[0]) flags |= 0x2;
    if (info.extWords[1] != old.extWords[1]) {
      if (playing || recording)
        keep(info.extWords[1], old.extWords[1]);
      else
        flags |= 0x2;
    }
    if (info.extWords[2] != old.extWords[2]) flags |= 0x2;
    if (info.paramViewMask != old.paramViewMask || info.extWord2 != old.extWord2) flags |= 0x2;
    if ((info.paramViewMask & 0x100) && info.paramBytes[0] != old.paramBytes[0]) flags |= 0x2;
  }
  // Summary bit: set when at least one accepted difference was found.
  if (flags) flags |= 0x10000;

  const Position before = track;
  if (flags & 0x100) {
    Position after = FindTrackPosition(info.index);
    // An index that matches no track moves the track to the end.
    if (!after) after = m_tracks.GetTailPosition();
    track = MoveTrack(track, after);
    if (!track) return nullptr;
    t = m_tracks.GetAt(track);
  }
  // Leaves out the index bit and the summary bit. A pure index change has flags 0x10100 and gives
  // 0 here, so nothing is written after the move; a port change has 0x10010 and gives 0x10.
  if (flags & ~0x10100u) {
    const bool routing = flags & 0x31;
    // Takes the index the track holds now, so that the requested number does not overwrite it.
    info.index = t->Info().index;
    t->SetTrackInfo(info, withExtension);
    m_changed = true;
    if (mixStates) SendTrackMixStates();
    if (chaseTrack) m_services->ChaseEvents(track);
    if (chaseAll) m_services->ChaseEvents(nullptr);
    // Kind, port or channel changed on the current track: selecting it again silences the old port
    // and reloads the cached port and channel.
    if (routing && track == m_currentTrack) SetCurrentTrack(track);
  }
  // Names the position from before a move. The index bit is removed because MoveTrack has already
  // broadcast it.
  Broadcast(MPMSG_DATA_CHANGED, MPDATA_TRACK, flags & ~0x100u, {before});
  return track;
}

Position CVelmoDoc::InsertTrack(const SongTrackInfo& info, bool withExtension,
                                std::uint32_t flags) {
  SongLockHold hold(m_lock, CSongLock::Exclusive);
  if (!StepOpen()) return nullptr;
  // Index 0 is never used for an insertion, so a request of 0 or -1 becomes 1.
  std::int32_t index = std::max(info.index, 1);
  auto track = std::unique_ptr<CTrack>(new (std::nothrow) CTrack(this));
  if (!track) return nullptr;
  track->SetTrackInfo(info, withExtension);
  Position pos;
  try {
    if (static_cast<std::size_t>(index) < m_tracks.GetCount()) {
      pos = m_tracks.InsertBefore(FindTrackPosition(index), std::move(track));
    } else {
      // The count before the append is the new track's index: with 4 tracks, a request for 9 is
      // recorded as 4.
      index = static_cast<std::int32_t>(m_tracks.GetCount());
      pos = m_tracks.AddTail(std::move(track));
    }
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  if (!Record(kUndoTrackInserted, {PosWord(pos), IntWord(index)})) {
    // Without an undo entry the insertion is taken back, before numbers or the index map have
    // changed.
    m_tracks.RemoveAt(pos);
    return nullptr;
  }
  AfterTrackListChange();
  if (flags & 4) SetCurrentTrack(pos);
  Broadcast(MPMSG_DATA_CHANGED, MPDATA_TRACK, MPFLAG_INSERTED, {}, {pos});
  return pos;
}

bool CVelmoDoc::DeleteTrack(Position track) {
  SongLockHold hold(m_lock, CSongLock::Exclusive);
  if (!StepOpen() || !track || IsMaster(track) || m_tracks.IndexOf(track) < 0) return false;
  CTrack* t = m_tracks.GetAt(track);
  const std::uint32_t bits = TransportBits();
  if (((bits & kPlaying) && t->Info().kind == kTrackKindMidi) ||
      ((bits & kPlaying) && (bits & kRecording) && t->Info().kind == kTrackKindAudio)) {
    m_editFlags |= kEditRefusedBusy;
    return false;
  }
  // Links to this track's blocks are deleted first, since they would otherwise outlive the blocks
  // they refer to. Blocks that are links themselves are skipped.
  for (Position b = t->Blocks().GetHeadPosition(); b; b = b->next) {
    if (t->Blocks().GetAt(b)->IsLink() || !IsLinkTarget(track, b)) continue;
    if (!ConfirmLinkDeletion(track, b)) return true;
    if (!DeleteLinksTo(track, b, true)) return false;
  }
  // Neighbours and index are read now, because RemoveAt takes the node out of the list.
  const Position next = track->next;
  const Position prev = track->prev;
  std::int32_t index = 0;
  GetTrackIndex(track, index);
  // The removed track moves to the bin instead of being destroyed, and the undo entry refers to it
  // by its bin position.
  const Position bin = AddToTrackBin(m_tracks.RemoveAt(track));
  if (!bin) return false;
  ReplaceTrackPosition(track, bin);
  RetargetLinkTrack(track, bin);
  if (!Record(kUndoTrackDeleted, {PosWord(bin), IntWord(index)})) return false;
  AfterTrackListChange();
  m_services->NotifyTrackReplaced(track, nullptr);
  // The following track becomes current, else the preceding one, but not the master; if neither
  // qualifies, there is no current track.
  if (m_currentTrack == track) SetCurrentTrack(next ? next : (prev && !IsMaster(prev) ? prev : nullptr));
  ClearBlockSelection();
  ClearEventSelection();
  Broadcast(MPMSG_DATA_CHANGED, MPDATA_TRACK, MPFLAG_DELETED, {track});
  return true;
}

Position CVelmoDoc::MoveTrack(Position track, Position after) {
  SongLockHold hold(m_lock, CSongLock::Exclusive);
  if (!StepOpen() || !track || !after || IsMaster(track) || m_tracks.IndexOf(track) < 0)
    return nullptr;
  if (TransportBits() & kRecording) {
    m_editFlags |= kEditRefusedBusy;
    return nullptr;
  }
  std::int32_t oldIndex = 0;
  GetTrackIndex(track, oldIndex);
  Position moved;
  try {
    // Re-link the node's object: take it out first when `after` is the track itself.
    if (after == track) after = track->prev;
    std::unique_ptr<CTrack> object = m_tracks.RemoveAt(track);
    moved = m_tracks.InsertAfter(after, std::move(object));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  ReplaceTrackPosition(track, moved);
  RetargetLinkTrack(track, moved);
  if (!Record(kUndoTrackMoved, {PosWord(moved), IntWord(oldIndex)})) return nullptr;
  AfterTrackListChange();
  m_services->NotifyTrackReplaced(track, moved);
  // Set directly instead of through SetCurrentTrack: port and channel are the same after a move,
  // so the port need not be silenced.
  if (m_currentTrack == track) m_currentTrack = moved;
  ReplaceBlockSelectionTrack(track, moved);
  ReplaceEventSelectionTrack(track, moved);
  Broadcast(MPMSG_DATA_CHANGED, MPDATA_TRACK, 0x10100, {track}, {moved});
  return moved;
}

void CVelmoDoc::DeleteAllTracks(bool includingMaster) {
  Position p = m_tracks.GetHeadPosition();
  while (p) {
    // Read before RemoveAt, after which p can no longer be followed.
    const Position next = p->next;
    if (IsMaster(p) && !includingMaster) {
      SetCurrentTrack(p);
      // The master keeps its node and is only emptied; listeners are told of a deletion and an
      // insertion at the same position.
      m_tracks.GetAt(p)->Clear(true);
      Broadcast(MPMSG_DATA_CHANGED, MPDATA_TRACK, MPFLAG_DELETED, {p});
      Broadcast(MPMSG_DATA_CHANGED, MPDATA_TRACK, MPFLAG_INSERTED, {}, {p});
    } else {
      if (m_currentTrack == p) m_currentTrack = nullptr;
      m_tracks.RemoveAt(p);
      Broadcast(MPMSG_DATA_CHANGED, MPDATA_TRACK, MPFLAG_DELETED, {p});
    }
    p = next;
  }
  m_blockSelection.clear();
  m_eventSelection.clear();
}

bool CVelmoDoc::CreateDefaultSong() {
  try {
    // The master, MIDI tracks, audio tracks with channels by index, MIDI tracks again and audio
    // tracks on channel 2; their list slots come in one batch.
    constexpr int kFirstMidiTracks = 32;
    constexpr int kSecondMidiTracks = 16;
    constexpr int kAudioTracksEach = 16;
    // 1 + 32 + 16 + 2 * 16 = 81 slots, the number of tracks added below. Change the counts and
    // this sum together.
    m_tracks.StockSlots(1 + kFirstMidiTracks + kSecondMidiTracks + 2 * kAudioTracksEach);
    auto master = std::make_unique<CTrack>(this);
    if (!master->AddMasterDefaults()) return false;
    for (Position b = master->Blocks().GetHeadPosition(); b; b = b->next)
      master->Blocks().GetAt(b)->SetDocument(this);
    m_tracks.AddTail(std::move(master));
    SongTrackInfo midi;
    midi.kind = kTrackKindMidi;
    if (m_midiOut) midi.port = m_midiOut->FindNthPort(0, kPortTypeDevice);
    auto addMidi = [&](int count) {
      for (int n = 0; n < count; ++n) {
        SongTrackInfo info = midi;
        info.channel = n % 16;
        // Channels run from 0 to 15 and repeat. Channel 9, counted from zero, is the General MIDI
        // percussion channel, where transposing would pick other drums.
        info.transposeEnabled = info.channel == 9 ? 0 : 1;
        m_tracks.AddTail(std::make_unique<CTrack>(this, info));
      }
    };
    auto addAudio = [&](int count, bool channelIsIndex) {
      for (int n = 0; n < count; ++n) {
        // The default record with a kind and channel: the extension keeps its defaults.
        SongTrackInfo info;
        info.kind = kTrackKindAudio;
        info.channel = channelIsIndex ? n : 2;
        m_tracks.AddTail(std::make_unique<CTrack>(this, info));
      }
    };
    addMidi(kFirstMidiTracks);
    addAudio(kAudioTracksEach, true);
    addMidi(kSecondMidiTracks);
    addAudio(kAudioTracksEach, false);
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Only the numbers are refreshed; unlike AfterTrackListChange, this neither publishes the index
  // map nor sends mix states.
  RenumberTracks();
  return true;
}

} // namespace song
