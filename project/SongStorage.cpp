/*
 * Saves and loads one song as named elements of an IStorage: the port map, the frame placement
 * with the track list, the sequence header, then the plug-in managers with their states. Saving
 * and loading run these steps in the same order, and a save step and its load step must agree on
 * the bytes. Loading depends on that order, because the plug-in step walks the tracks that the
 * song step has just built. The document's FileState carries the placement from loading to
 * RestoreSongWindow, which applies it and reopens the plug-in windows.
 */
#include "project/SongStorage.h"

#include "project/StorageIo.h"

#include "platform/archive/ArchiveGuard.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/StreamBytes.h"
#include "pluginhost/CPluginManager.h"
#include "pluginhost/ManagerArchive.h"
#include "song/CVelmoDoc.h"
#include "song/SongArchive.h"

#include <cstring>
#include <cwctype>
#include <map>
#include <string>
#include <vector>

namespace project {
namespace {

using song::Position;
using song::PosList;

// SaveSong writes the placement first and the track list directly behind it, so the track data
// starts at offset 44 and the two functions must agree on this size.
constexpr std::size_t kPlacementBytes = 44;
// Fifteen values of four bytes each, from the position to the user audio count: 15 * 4 = 60.
// SaveSequenceHeader writes one more value behind them.
constexpr std::size_t kSequenceBytes = 60;

// `t` is the track's place in the walk over all tracks, so the fourth track gives
// "FilterPlugin-3". Saving and loading both build the name here and must count alike. The number
// is cut to 16 bits.
std::wstring TrackManagerName(std::uint32_t t) {
  return L"FilterPlugin-" + std::to_wstring(static_cast<std::uint16_t>(t));
}

bool EqualIgnoringCase(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  return true;
}

HRESULT SavePluginManager(IStorage* storage, const wchar_t* name,
                          pluginhost::CPluginManager& manager) {
  com::ComPtr<IStream> stream = CreateChildStream(storage, name);
  if (!stream) return E_FAIL;
  return pluginhost::StoreManager(manager, stream.Get()) ? S_OK : E_FAIL;
}

HRESULT LoadPluginManager(IStorage* storage, const wchar_t* name,
                          pluginhost::CPluginManager& manager) {
  com::ComPtr<IStream> stream = OpenChildStream(storage, name);
  if (!stream) return E_FAIL;
  return pluginhost::LoadManager(manager, stream.Get()) ? S_OK : E_FAIL;
}

} // namespace

HRESULT SavePorts(song::CVelmoDoc& doc, IStorage* storage) {
  com::ComPtr<IStream> stream = CreateChildStream(storage, L"Port");
  if (!stream || !doc.MidiOutputPorts()) return E_FAIL;
  // Close runs inside the guard, so that an error raised while the archive finishes writing also
  // ends up in the returned code.
  return archive::Guard([&] {
           archive::StreamSink sink(stream.Get());
           CArchive ar(sink);
           doc.MidiOutputPorts()->Serialize(ar);
           ar.Close();
         })
      .code;
}

HRESULT LoadPorts(song::CVelmoDoc& doc, IStorage* storage, const SongStorageContext& ctx) {
  com::ComPtr<IStream> stream = OpenChildStream(storage, L"Port");
  song::CMidiPortMap* ports = doc.MidiOutputPorts();
  if (!stream || !ports) return E_FAIL;
  // The map's reader replaces the map only when the whole stream was read.
  song::CMidiPortMap read;
  const archive::Result result = archive::Guard([&] {
    archive::StreamSource source(stream.Get());
    CArchive ar(source);
    read.Serialize(ar);
  });
  if (!result) return E_FAIL;
  // The document's map is touched only from here on, after the read succeeded. The application's
  // ports are merged after the loaded ones are in place, and the index is built last so that it
  // covers both.
  ports->RemoveAll();
  ports->CopyFrom(read);
  if (ctx.appOutputPorts) ports->MergeFrom(*ctx.appOutputPorts);
  doc.IndexOutputPorts();
  return S_OK;
}

HRESULT SaveSong(song::CVelmoDoc& doc, IStorage* storage, const SongStorageContext& ctx) {
  song::FramePlacementBytes placement{};
  if (!ctx.frame || !ctx.frame->GetFramePlacement(doc, placement)) return E_FAIL;
  std::vector<std::uint8_t> bytes(placement.begin(), placement.end());
  std::vector<std::uint8_t> tracks;
  // The placement and the tracks are both collected before the stream is created, so a failure in
  // either leaves an existing "Song" element untouched.
  if (!song::StoreTracks(doc, tracks)) return E_FAIL;
  bytes.insert(bytes.end(), tracks.begin(), tracks.end());
  com::ComPtr<IStream> stream = CreateChildStream(storage, L"Song");
  return stream && WriteAll(stream.Get(), bytes) ? S_OK : E_FAIL;
}

HRESULT LoadSong(song::CVelmoDoc& doc, IStorage* storage, const SongStorageContext& ctx) {
  com::ComPtr<IStream> stream = OpenChildStream(storage, L"Song");
  std::vector<std::uint8_t> bytes;
  if (!stream || !ReadWholeStream(stream.Get(), bytes) || bytes.size() < kPlacementBytes)
    return E_FAIL;
  std::memcpy(doc.FileState().placement.data(), bytes.data(), kPlacementBytes);
  // LoadTracks leaves the song as it was on any error; a failed read leaves the default song.
  if (!song::LoadTracks(doc, std::span(bytes).subspan(kPlacementBytes))) {
    doc.RebuildSongState();
    return E_FAIL;
  }
  FixUpLoadedTracks(doc, ctx.audioMap);
  doc.RebuildMeterMap();
  doc.ApplyTempoMode();
  doc.RebuildKeyMap();
  // Cleared last, so that no undo step from before the load can be applied to the tracks that
  // replaced the old ones.
  doc.ClearUndo();
  return S_OK;
}

HRESULT SaveSequenceHeader(song::CVelmoDoc& doc, IStorage* storage) {
  com::ComPtr<IStream> stream = CreateChildStream(storage, L"Seq");
  if (!stream) return E_FAIL;
  const song::PlayerSettings& s = doc.Player();
  const song::TempoSettings& tempo = doc.GetTempoSettings();
  // Only the number of entries is stored. Keyed by string, the map counts a key once however often
  // it is collected.
  std::map<std::wstring, std::wstring> userAudio;
  doc.CollectWaveFilePaths(userAudio, true);
  song::SongTrackInfo current;
  const std::int32_t currentIndex =
      doc.GetTrackInfo(doc.CurrentTrack(), current) ? current.index : 0;
  return archive::Guard([&] {
           archive::StreamSink sink(stream.Get());
           CArchive ar(sink);
           ar << doc.CurrentSongTick() << doc.MasterTranspose() << s.click.clickMode
              << s.record.punchIn << s.record.punchOut << s.sync.syncSource << s.sync.subFrames
              << s.loop.on << s.loop.start << s.loop.end << static_cast<std::int32_t>(tempo.mode)
              << static_cast<std::int32_t>(tempo.fixedTempo) << tempo.scale << currentIndex
              << static_cast<std::uint32_t>(userAudio.size()) << std::uint32_t{1};
           ar.Close();
         })
      .code;
}

HRESULT LoadSequenceHeader(song::CVelmoDoc& doc, IStorage* storage) {
  com::ComPtr<IStream> stream = OpenChildStream(storage, L"Seq");
  if (!stream) return E_FAIL;
  // The settings start as copies of the current ones and are filled from the stream. The document
  // changes only after the whole header was read and the mode checked, so a failure leaves it as
  // it was.
  song::PlayerSettings s = doc.Player();
  song::TempoSettings tempo = doc.GetTempoSettings();
  std::int32_t transpose = 0;
  std::int32_t mode = 0;
  std::int32_t fixed = 0;
  std::int32_t currentIndex = 0;
  std::uint32_t userAudio = 0;
  const archive::Result result = archive::Guard([&] {
    archive::StreamSource source(stream.Get());
    CArchive ar(source);
    ar.EnsureAvailable(kSequenceBytes, "sequence header");
    ar >> s.position >> transpose >> s.click.clickMode >> s.record.punchIn >> s.record.punchOut >>
        s.sync.syncSource >> s.sync.subFrames >> s.loop.on >> s.loop.start >> s.loop.end >> mode >>
        fixed >> tempo.scale >> currentIndex >> userAudio;
  });
  // The uint32 after the 60 bytes is not looked at.
  if (!result || mode < 0 || mode > 2) return E_FAIL;
  tempo.mode = static_cast<song::TempoMode>(mode);
  tempo.fixedTempo = static_cast<std::uint32_t>(fixed);
  // The track index is only noted here; this function does not select the track.
  doc.FileState().sequence = {currentIndex, userAudio};
  doc.RestoredPlayer() = std::move(s);
  doc.PublishInputSettings();
  doc.SetMasterTranspose(transpose);
  doc.RestoreTempoSettings(tempo);
  return S_OK;
}

HRESULT SavePluginStates(song::CVelmoDoc& doc, IStorage* storage) {
  if (pluginhost::CPluginManager* master = doc.PluginManager()) {
    if (HRESULT hr = SavePluginManager(storage, L"MasterPlugin", *master); FAILED(hr)) return hr;
    if (master->SaveStates(storage, L"MasterPlugin") < 0) return E_FAIL;
  }
  // `t` also advances past tracks without a manager, since `continue` still runs the loop's
  // increment. With managers on tracks 0 and 2 only, the names are "FilterPlugin-0" and
  // "FilterPlugin-2", and the load walk finds them under the same numbers.
  std::uint32_t t = 0;
  for (Position p = doc.GetFirstTrackPosition(); p; p = p->next, ++t) {
    pluginhost::CPluginManager* manager = doc.GetTrack(p)->PluginManager();
    if (!manager) continue;
    const std::wstring name = TrackManagerName(t);
    if (HRESULT hr = SavePluginManager(storage, name.c_str(), *manager); FAILED(hr)) return hr;
    if (manager->SaveStates(storage, name) < 0) return E_FAIL;
  }
  return S_OK;
}

HRESULT LoadPluginStates(song::CVelmoDoc& doc, IStorage* storage) {
  // The manager is read first, then the states of its plug-ins; only when both succeed is it tied
  // to the document and reconnected. The managers come from the document itself, so one whose
  // stream is missing makes the load fail.
  auto load = [&](const std::wstring& name, pluginhost::CPluginManager& manager) -> HRESULT {
    if (HRESULT hr = LoadPluginManager(storage, name.c_str(), manager); FAILED(hr)) return hr;
    if (manager.LoadStates(storage, name) < 0) return E_FAIL;
    manager.SetDocument(&doc);
    manager.ReconnectAll();
    return S_OK;
  };
  if (pluginhost::CPluginManager* master = doc.PluginManager())
    if (HRESULT hr = load(L"MasterPlugin", *master); FAILED(hr)) return hr;
  std::uint32_t t = 0;
  for (Position p = doc.GetFirstTrackPosition(); p; p = p->next, ++t)
    if (pluginhost::CPluginManager* manager = doc.GetTrack(p)->PluginManager())
      if (HRESULT hr = load(TrackManagerName(t), *manager); FAILED(hr)) return hr;
  return S_OK;
}

// Elements written before a failing step stay in `storage`; nothing is rolled back here.
HRESULT SaveSongStorage(song::CVelmoDoc& doc, IStorage* storage, const SongStorageContext& ctx) {
  if (HRESULT hr = SavePorts(doc, storage); FAILED(hr)) return hr;
  if (HRESULT hr = SaveSong(doc, storage, ctx); FAILED(hr)) return hr;
  if (HRESULT hr = SaveSequenceHeader(doc, storage); FAILED(hr)) return hr;
  return SavePluginStates(doc, storage);
}

HRESULT LoadSongStorage(song::CVelmoDoc& doc, IStorage* storage, const SongStorageContext& ctx) {
  if (HRESULT hr = LoadPorts(doc, storage, ctx); FAILED(hr)) return hr;
  if (HRESULT hr = LoadSong(doc, storage, ctx); FAILED(hr)) return hr;
  // The result is dropped on purpose: a failed header read changes nothing in the document, so the
  // song stays usable with the settings it already had.
  LoadSequenceHeader(doc, storage);
  return LoadPluginStates(doc, storage);
}

// The map must still lead from recorded path to copy when this is called. It is turned round at
// the end, so a second call with the same map would point the events back at the recorded paths.
void FixUpLoadedTracks(song::CVelmoDoc& doc, WavePathMap* audioMap) {
  // Pairs of recorded path and copy that were used. The map is changed only after the walk,
  // because several events may play the same file and each must still find its entry.
  std::vector<std::pair<std::wstring, std::wstring>> moved;
  for (Position t = doc.GetFirstTrackPosition(); t; t = t->next) {
    song::CTrack* track = doc.GetTrack(t);
    if (audioMap) {
      for (Position b = track->Blocks().GetHeadPosition(); b; b = b->next) {
        song::CBlock* block = track->Blocks().GetAt(b);
        if (block->IsLink()) continue;
        for (Position e = block->Events().GetHeadPosition(); e; e = e->next) {
          song::CSongEvent* event = block->Events().GetAt(e);
          const song::SongWaveRecord* wave = event->Wave();
          if (!wave || !wave->path) continue;
          // Kept as a string of its own, because it is needed as the key after SetData has changed
          // the event that `wave` came from.
          const std::wstring old = wave->path;
          const auto found = audioMap->find(old);
          // A file mapped to itself, apart from letter case, needs no change, and its map entry is
          // left as it is.
          if (found == audioMap->end() || EqualIgnoringCase(found->second, old)) continue;
          std::wstring target = found->second;
          song::SongWaveRecord record = *wave;
          // The record points into `target`, so `target` may be moved into the list only after
          // SetData has returned.
          record.path = target.data();
          song::SongEventData data = event->Data();
          data.longData = reinterpret_cast<std::uint8_t*>(&record);
          data.longSize = sizeof record;
          if (!event->SetData(data, false)) continue;
          bool noted = false;
          for (const auto& pair : moved) noted = noted || pair.first == old;
          if (!noted) moved.emplace_back(old, std::move(target));
        }
      }
    }
    // An empty block at 0..0 in front of a block at 0 is what older writers left behind.
    PosList<song::CBlock>& blocks = track->Blocks();
    // Two blocks are needed for this: a lone empty block stays. For example, an eventless 0..0
    // block before one at 0..480 is removed, but before one at 480..960 it is kept.
    const Position first = blocks.GetHeadPosition();
    if (first && first->next) {
      const song::SongBlockInfo& a = blocks.GetAt(first)->Info();
      if (a.start == 0 && a.end == 0 && blocks.GetAt(first)->Events().GetCount() == 0 &&
          blocks.GetAt(first->next)->Info().start == 0)
        blocks.RemoveAt(first);
    }
  }
  // The null check comes this late because the empty first blocks are dropped with or without a
  // map.
  if (!audioMap) return;
  // With the entry A -> T and two events playing A, both now play T, A was noted once, and the map
  // ends up with T -> A. Entries that no event used keep their direction.
  for (auto& [old, copy] : moved) {
    if (!audioMap->erase(old)) continue;
    (*audioMap)[copy] = old;
  }
}

// Needs the placement that LoadSong stored and the managers that LoadPluginStates filled, so it
// belongs after a load. The result is S_OK even if the frame refuses the placement.
HRESULT RestoreSongWindow(song::CVelmoDoc& doc, IFramePlacement* frame) {
  if (frame) frame->SetFramePlacement(doc, doc.FileState().placement);
  if (pluginhost::CPluginManager* master = doc.PluginManager()) master->ReopenWindows();
  for (Position p = doc.GetFirstTrackPosition(); p; p = p->next)
    if (pluginhost::CPluginManager* manager = doc.GetTrack(p)->PluginManager())
      manager->ReopenWindows();
  return S_OK;
}

} // namespace project
