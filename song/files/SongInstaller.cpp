#include "song/files/SongInstaller.h"

#include "song/PositionHandles.h"
#include "song/files/CSetupCopier.h"
#include "song/files/CTrackNamer.h"

namespace songfiles {

using namespace song;

namespace {

void BroadcastTrackChange(CVelmoDoc& doc, Position track, std::uint32_t flags) {
  tagMPMSG m = InitMPMsg();
  m.guidType = MPMSG_DATA_CHANGED;
  m.eType = MPDATA_TRACK;
  m.dwFlags = flags;
  const auto id = decltype(m.SrcId){PositionHandles::HandleOf(track), 0, 0};
  (flags == MPFLAG_INSERTED ? m.DstId : m.SrcId) = id;
  doc.BroadcastMessage(m);
}

void BroadcastReplaced(CVelmoDoc& doc, Position track) {
  BroadcastTrackChange(doc, track, MPFLAG_DELETED);
  BroadcastTrackChange(doc, track, MPFLAG_INSERTED);
}

// The merge step: may take the first read track (and only that one) out of `tracks`. True
// when it deleted tracks, blocks or events of the song (none of it goes through undo steps).
bool MergeHandedTracks(CVelmoDoc& doc, std::vector<std::unique_ptr<CTrack>>& tracks,
                       const MergeOptions* options, std::int32_t& handedMaster) {
  handedMaster = 0;
  const std::uint32_t flags = options ? options->flags : 0;
  CSetupCopier copier(doc);
  Position master = nullptr;
  bool removed = false;
  if (flags & kMergeDeleteAllFirst) {
    doc.DeleteAllTracks(true);
    removed = true;
  } else {
    master = doc.GetFirstTrackPosition();
  }
  CTrack* m = doc.GetTrack(master);
  bool taken = false;
  if ((flags & kMergeMasterContent) && !tracks.empty()) {
    taken = true;
    std::unique_ptr<CTrack> r0 = std::move(tracks.front());
    tracks.erase(tracks.begin());
    if ((flags & kMergeMoveTempo) && m) {
      copier.MoveTempoEvents(*r0, *m, options->tempoMask);
      if (flags & kMergeMoveLyricMarkers) copier.MoveLyricMarkers(*r0, *m);
      BroadcastReplaced(doc, master);
      handedMaster = 1;
      removed = true;
    }
  } else if (!(flags & kMergeMasterContent) && m && !tracks.empty()) {
    taken = true;
    std::unique_ptr<CTrack> r0 = std::move(tracks.front());
    tracks.erase(tracks.begin());
    m->TakeBlocks(*r0);
    BroadcastReplaced(doc, master);
    handedMaster = 1;
    removed = true;
  }
  if (flags & kMergeReplaceSysEx) {
    const Position first = doc.FindTrackPosition(1);
    // The read track 1 is now the array's first when the read master was taken out.
    const std::size_t r1 = taken ? 0 : 1;
    if (first && tracks.size() > r1) {
      copier.ReplaceSysExEvents(*tracks[r1], *doc.GetTrack(first));
      BroadcastReplaced(doc, first);
      removed = true;
    }
  }
  return removed;
}

// Binds a track and its blocks to the document.
void BindTrack(CVelmoDoc& doc, CTrack& track) {
  track.SetDocument(&doc);
  for (Position b = track.Blocks().GetHeadPosition(); b; b = b->next)
    track.Blocks().GetAt(b)->SetDocument(&doc);
}

} // namespace

bool InstallTracks(CVelmoDoc& doc, std::vector<std::unique_ptr<CTrack>>& tracks, bool merge,
                   const MergeOptions* options, std::int32_t* handedMaster) {
  std::int32_t handed = 0;
  bool ok = true;
  {
    SongLockHold hold(doc.Lock(), CSongLock::Exclusive);
    if (merge) {
      // Steps that name what the merge deleted could not be taken back.
      if (MergeHandedTracks(doc, tracks, options, handed)) doc.ClearUndoHistory();
    } else {
      doc.ClearUndoHistory();
      doc.DeleteAllTracks(true);
    }
    const std::size_t firstNew = doc.GetTrackCount();
    for (auto& track : tracks) {
      if (!doc.AddTrackAtEnd(std::move(track))) {
        tracks.clear();
        doc.RebuildSongState();
        doc.SetMergedMaster(false);
        return false;
      }
    }
    tracks.clear();
    // A song installed whole has no handed content in its master, whatever a merge before
    // left: its own first track holds its system-exclusive messages again.
    doc.SetMergedMaster(handed != 0);
    ok = doc.EnsureInitialTempoAndMeter() && doc.RefreshMasterTempoEvents(true);
    if (ok) {
      // The installing document stands for the application's current song document.
      CTrackNamer namer(doc.DatabaseManager());
      const CTrack* master = doc.GetMasterTrack();
      std::size_t i = 0;
      for (Position p = doc.GetFirstTrackPosition(); p; p = p->next, ++i) {
        CTrack* track = doc.GetTrack(p);
        BindTrack(doc, *track);
        if (!merge || i < firstNew) continue;
        if (i > 0) namer.NameTrack(*track, master, static_cast<std::int32_t>(i));
        if (i == 1) doc.SetCurrentTrack(p);
        BroadcastTrackChange(doc, p, MPFLAG_INSERTED);
      }
      if (merge) {
        tagMPMSG m = InitMPMsg();
        m.guidType = MPMSG_UNDO_CHANGED;
        doc.BroadcastMessage(m);
      }
      doc.RenumberTracks();
      doc.RebuildMeterMap();
      doc.ApplyTempoMode();
      doc.RebuildKeyMap();
      doc.ClearBlockSelection();
      doc.ClearEventSelection();
    }
  }
  if (handedMaster) *handedMaster = handed;
  return ok;
}

} // namespace songfiles
