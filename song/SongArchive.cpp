/*
 * Turns single objects and whole track lists into bytes and back, with the archive work run inside
 * archive::Guard so that its outcome returns as a Result. Loading parses into a local object or
 * list first and touches the caller's output or the document only after that succeeded. Links are
 * read as track and block indices, which BindLoadedTrack resolves to positions once the list they
 * count through is complete.
 */
#include "song/SongArchive.h"

#include "platform/archive/CArchive.h"
#include "platform/archive/MemoryBytes.h"
#include "song/CVelmoDoc.h"
#include "song/internal/ObjectLists.h"

namespace song {

archive::Result StoreObject(const CObject& object, std::vector<std::uint8_t>& out) {
  archive::MemorySink sink;
  archive::Result r = archive::Guard([&] {
    CArchive ar(sink);
    ar.WriteObject(&object);
    ar.Close();
  });
  if (r) out = sink.Take();
  return r;
}

template <class T>
archive::Result LoadObject(std::span<const std::uint8_t> bytes, std::unique_ptr<T>& out) {
  std::unique_ptr<T> loaded;
  archive::MemorySource source(bytes);
  archive::Result r = archive::Guard([&] {
    CArchive ar(source);
    ar.AllowObjectReferences(false);
    bool created = false;
    CObject* object = ar.ReadObject(T::GetThisClass(), &created);
    // The unique_ptr below takes ownership, so only an object this read newly created may reach
    // it.
    if (!object || !created)
      throw CArchiveException(CArchiveException::badClass, "expected a new object", ar.Position());
    loaded.reset(static_cast<T*>(object));
    ar.Close();
  });
  if (r) out = std::move(loaded);
  return r;
}

// The template's body is visible only here, so loading another type needs an instantiation here
// and its extern declaration in the header.
template archive::Result LoadObject<CSongEvent>(std::span<const std::uint8_t>,
                                                std::unique_ptr<CSongEvent>&);
template archive::Result LoadObject<CBlock>(std::span<const std::uint8_t>,
                                            std::unique_ptr<CBlock>&);
template archive::Result LoadObject<CTrack>(std::span<const std::uint8_t>,
                                            std::unique_ptr<CTrack>&);

archive::Result StoreTracks(CVelmoDoc& doc, std::vector<std::uint8_t>& out) {
  archive::MemorySink sink;
  archive::Result r = archive::Guard([&] {
    CArchive ar(sink);
    internal::StoreObjectList(ar, doc.Tracks());
    ar.Close();
  });
  if (r) out = sink.Take();
  return r;
}

namespace {

/// Binds a loaded track to `doc` and turns its link indices into positions of `tracks`.
void BindLoadedTrack(CVelmoDoc& doc, const PosList<CTrack>& tracks, CTrack* track) {
  {
    track->SetDocument(&doc);
    for (Position b = track->Blocks().GetHeadPosition(); b; b = b->next) {
      CBlock* block = track->Blocks().GetAt(b);
      block->SetDocument(&doc);
      if (!block->IsLink()) continue;
      SongBlockInfo info = block->Info();
      // Indices are 0-based: track 2, block 0 names the first block of the third track in
      // `tracks`. Negative or out-of-range values give null.
      const Position targetTrack =
          block->LoadedLinkTrack() < 0 ? nullptr : tracks.FindIndex(block->LoadedLinkTrack());
      const Position targetBlock =
          !targetTrack || block->LoadedLinkBlock() < 0
              ? nullptr
              : tracks.GetAt(targetTrack)->Blocks().FindIndex(block->LoadedLinkBlock());
      const CBlock* target =
          targetBlock ? tracks.GetAt(targetTrack)->Blocks().GetAt(targetBlock) : nullptr;
      // Besides a missing target, a link to itself or to a block that is still a link also becomes
      // a normal block.
      if (target && !target->IsLink() && target != block) {
        info.linkTrack = targetTrack;
        info.linkBlock = targetBlock;
      } else {
        info.kind = kBlockKindNormal;
        info.linkTrack = nullptr;
        info.linkBlock = nullptr;
      }
      block->SetInfo(info, false);
    }
  }
}

archive::Result ReadTrackList(std::span<const std::uint8_t> bytes, PosList<CTrack>& out) {
  archive::MemorySource source(bytes);
  return archive::Guard([&] {
    CArchive ar(source);
    ar.AllowObjectReferences(false);
    internal::LoadObjectList(ar, out);
    ar.Close();
  });
}

} // namespace

archive::Result LoadTracks(CVelmoDoc& doc, std::span<const std::uint8_t> bytes) {
  PosList<CTrack> loaded;
  archive::Result r = ReadTrackList(bytes, loaded);
  if (!r) return r;
  // Tested before FreeSong, because after that call the old song can no longer be kept.
  if (loaded.IsEmpty())
    return {E_FAIL, CArchiveException::none, "a song needs at least its master track"};
  {
    SongLockHold hold(doc.Lock(), CSongLock::Exclusive);
    doc.FreeSong();
    for (Position t = loaded.GetHeadPosition(); t; t = t->next)
      BindLoadedTrack(doc, loaded, loaded.GetAt(t));
    // Swap moves slots together with their objects, so the link positions set just before stay
    // valid in the document's list. The list the document held until now is deleted with `loaded`
    // on return.
    doc.Tracks().Swap(loaded);
    doc.RenumberTracks();
    if (doc.GetMasterBlock()) {
      doc.EnsureInitialTempoAndMeter();
      doc.RefreshMasterTempoEvents(true);
    }
  }
  // The exclusive hold ended with the inner scope, so the maps are rebuilt without it.
  doc.RebuildMeterMap();
  doc.ApplyTempoMode();
  doc.RebuildKeyMap();
  return r;
}

archive::Result AppendTrack(CVelmoDoc& doc, std::span<const std::uint8_t> bytes) {
  std::unique_ptr<CTrack> track;
  archive::Result r = LoadObject(bytes, track);
  if (!r) return r;
  SongLockHold hold(doc.Lock(), CSongLock::Exclusive);
  // Kept as a raw pointer because `track` is null after the move.
  CTrack* added = track.get();
  // The count before adding is the new track's index: with tracks 0 to 2 present it gets 3.
  added->SetIndex(static_cast<std::int32_t>(doc.GetTrackCount()));
  if (!doc.AddTrackAtEnd(std::move(track)))
    return {E_OUTOFMEMORY, CArchiveException::none, "out of memory"};
  // Bound after adding, so stored link indices count through the song's own list, the new track
  // included.
  BindLoadedTrack(doc, doc.Tracks(), added);
  return r;
}

} // namespace song
