// Feeds arbitrary bytes to one of the song's archive readers (chosen when building). A reader
// must refuse bad input with an error and never crash, leak or read out of bounds.
#include "platform/archive/CArchive.h"
#include "platform/archive/MemoryBytes.h"
#include "platform/com/ComPtr.h"
#include "platform/storage/StorageApi.h"
#include "song/CMidiPortMap.h"
#include "song/CSongTransfer.h"
#include "song/CVelmoDoc.h"
#include "song/SongArchive.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
#if defined(SONG_FUZZ_READER_event)
  std::unique_ptr<song::CSongEvent> event;
  (void)song::LoadObject(bytes, event);
#elif defined(SONG_FUZZ_READER_block)
  std::unique_ptr<song::CBlock> block;
  (void)song::LoadObject(bytes, block);
#elif defined(SONG_FUZZ_READER_track)
  static song::CVelmoDoc doc;
  if (song::AppendTrack(doc, bytes)) {
    song::SongLockHold hold(doc.Lock(), song::CSongLock::Exclusive);
    doc.Tracks().RemoveAt(doc.GetLastTrackPosition());
  }
#elif defined(SONG_FUZZ_READER_songlist)
  static song::CVelmoDoc doc;
  if (song::LoadTracks(doc, bytes)) {
    std::vector<std::uint8_t> again;
    (void)song::StoreTracks(doc, again);
  }
#elif defined(SONG_FUZZ_READER_portmap)
  song::CMidiPortMap map;
  archive::MemorySource source(bytes);
  (void)archive::Guard([&] {
    CArchive ar(source);
    ar.AllowObjectReferences(false);
    map.Serialize(ar);
  });
#elif defined(SONG_FUZZ_READER_clipboard)
  IStorage* raw = nullptr;
  if (FAILED(storage::OpenStorageOnBytes(bytes, STGM_READ | STGM_SHARE_EXCLUSIVE, &raw))) return 0;
  com::ComPtr<IStorage> root = com::ComPtr<IStorage>::Attach(raw);
  song::CSongTransfer blocks(nullptr);
  (void)blocks.LoadBlocks(root.Get(), 0);
  song::CEventTransfer events(nullptr, 0, 0);
  (void)events.Load(root.Get(), 0);
  song::CSelectionTransfer master(nullptr);
  (void)master.Load(root.Get(), 0);
#endif
  return 0;
}
