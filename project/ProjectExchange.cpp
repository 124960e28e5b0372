/*
 * Writes a song's header, tracks, audio, plug-in state and thru settings into a storage and reads
 * them back. On load the sequence header comes first, because the audio count and the wanted
 * current track are taken from it; tracks, audio and the fix-up follow, then the plug-in manager,
 * the thru settings and the current track. A failed song part does not stop the plug-in part, and
 * the first failure of the two is the result. LoadTrackInfo makes no tracks: it fills those the
 * song has by then, matched by their place after the master track.
 */
#include "project/ProjectExchange.h"

#include "project/SongStorage.h"
#include "project/StorageIo.h"

#include "platform/archive/ArchiveGuard.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/MemoryBytes.h"
#include "platform/archive/StreamBytes.h"
#include "pluginhost/CPluginManager.h"
#include "song/CVelmoDoc.h"

#include <algorithm>
#include <map>
#include <string>

namespace project {
namespace {

using song::Position;

// Decides the flag SaveTrackInfo passes to SerializeWithBlocks: a track with index 48 is written
// with false, one with index 49 with true.
constexpr std::int32_t kFirstUserTrackIndex = 49;
constexpr std::uint32_t kThruVersion = 1;

std::wstring TrackStreamName(std::uint32_t t) { return L"NerbTrackInfo-" + std::to_wstring(t); }

archive::Result ReadTrack(IStream* stream, song::CTrack& track) {
  return archive::Guard([&] {
    archive::StreamSource source(stream);
    CArchive ar(source);
    ar.AllowObjectReferences(false);
    track.SerializeWithBlocks(ar, false);
  });
}

} // namespace

HRESULT SaveTrackInfo(song::CVelmoDoc& doc, IStorage* storage) {
  HRESULT result = E_FAIL;
  std::uint32_t t = 1;
  // The walk begins behind the master track. The first position is tested before its next is
  // followed, since a document without any track has none.
  for (Position p = doc.GetFirstTrackPosition() ? doc.GetFirstTrackPosition()->next : nullptr; p;
       p = p->next, ++t) {
    song::CTrack* track = doc.GetTrack(p);
    com::ComPtr<IStream> stream = CreateChildStream(storage, TrackStreamName(t).c_str());
    if (!stream) {
      result = E_FAIL;
      continue;
    }
    result = archive::Guard([&] {
               archive::StreamSink sink(stream.Get());
               CArchive ar(sink);
               track->SerializeWithBlocks(ar, track->Info().index >= kFirstUserTrackIndex);
               ar.Close();
             })
                 .code;
  }
  return result;
}

HRESULT LoadTrackInfo(song::CVelmoDoc& doc, IStorage* storage) {
  // The tracks are written into: the lock is held exclusive (re-entered by a caller that
  // holds it already).
  song::SongLockHold hold(doc.Lock(), song::CSongLock::Exclusive);
  std::uint32_t t = 1;
  for (Position p = doc.GetFirstTrackPosition() ? doc.GetFirstTrackPosition()->next : nullptr; p;
       p = p->next, ++t) {
    com::ComPtr<IStream> stream = OpenChildStream(storage, TrackStreamName(t).c_str());
    if (!stream) return E_FAIL;
    // A reader that fails leaves its track partly filled: the stream is read into a scratch
    // track first and only a stream that reads whole is read into the song's track.
    song::CTrack scratch;
    // The seek back to 0 lets the second read see the bytes the first one tested. Tracks filled
    // before a failure keep their new content.
    if (!ReadTrack(stream.Get(), scratch) || FAILED(stream->Seek(0, STREAM_SEEK_SET, nullptr)))
      return E_FAIL;
    if (HRESULT hr = ReadTrack(stream.Get(), *doc.GetTrack(p)).code; FAILED(hr)) return hr;
  }
  return S_OK;
}

HRESULT SaveThruSettings(song::CVelmoDoc& doc, IStorage* storage) {
  com::ComPtr<IStream> stream = CreateChildStream(storage, L"ThruSettings");
  if (!stream) return E_FAIL;
  const auto& thru = doc.Player().thru.words;
  return archive::Guard([&] {
           archive::StreamSink sink(stream.Get());
           CArchive ar(sink);
           // Four 32-bit words make 16 bytes, the length LoadThruSettings insists on.
           ar << kThruVersion << thru[0] << thru[1] << thru[2];
           ar.Close();
         })
      .code;
}

HRESULT LoadThruSettings(song::CVelmoDoc& doc, IStorage* storage, const ExchangeContext& ctx) {
  com::ComPtr<IStream> stream = OpenChildStream(storage, L"ThruSettings");
  std::vector<std::uint8_t> bytes;
  if (!stream || !ReadWholeStream(stream.Get(), bytes)) return E_FAIL;
  if (bytes.empty()) return S_OK;
  std::array<std::uint32_t, 3> words{};
  std::uint32_t version = 0;
  const archive::Result result = archive::Guard([&] {
    archive::MemorySource source(bytes);
    CArchive ar(source);
    ar >> version >> words[0] >> words[1] >> words[2];
  });
  // The length is tested on its own because the four reads would also succeed on a longer stream,
  // say one of 20 bytes. The whole test stands before the first change, so a refused stream leaves
  // the application's default and the document alone.
  if (!result || version != kThruVersion || bytes.size() != 16) return E_FAIL;
  if (ctx.appDefaultThru) *ctx.appDefaultThru = words;
  std::copy(words.begin(), words.end(), doc.RestoredPlayer().thru.words);
  doc.PublishInputSettings();
  if (ctx.settings) ctx.settings->SetThruSettings(doc, words);
  return S_OK;
}

// Needs the index that "Seq" left in the file state and the tracks themselves, so it runs after
// both are loaded. When no track matches, the current track stays as it is.
void RestoreCurrentTrack(song::CVelmoDoc& doc) {
  if (!doc.PluginManager()) return;
  const std::int32_t wanted = doc.FileState().sequence.currentTrackIndex;
  for (Position p = doc.GetFirstTrackPosition(); p; p = p->next) {
    const song::SongTrackInfo& info = doc.GetTrack(p)->Info();
    if ((info.kind == song::kTrackKindMidi || info.kind == song::kTrackKindAudio) &&
        info.index == wanted) {
      doc.SetCurrentTrack(p);
      return;
    }
  }
}

HRESULT SaveToProjectStorage(song::CVelmoDoc& doc, IStorage* storage, bool withSong,
                             const ExchangeContext& ctx) {
  HRESULT result = S_OK;
  if (withSong) {
    // One shared hold spans the header, the tracks and the collected paths, so all three describe
    // the same state of the song. It is released before the plug-in manager is called.
    song::SongLockHold hold(doc.Lock(), song::CSongLock::Shared);
    result = SaveSequenceHeader(doc, storage);
    if (SUCCEEDED(result)) result = SaveTrackInfo(doc, storage);
    if (SUCCEEDED(result)) {
      std::map<std::wstring, std::wstring> paths;
      doc.CollectWaveFilePaths(paths, true);
      // The answer is not looked at: an audio file that cannot be stored does not make the save
      // fail.
      ProjectAudio::SaveProjectAudio(storage, paths);
    }
  }
  // The first failure is the result: a song part not written is not made good by the rest.
  if (pluginhost::CPluginManager* manager = doc.PluginManager()) {
    const HRESULT plugins = manager->SaveToStorage(storage, withSong);
    if (SUCCEEDED(result)) result = plugins;
  }
  SaveThruSettings(doc, storage);
  return result;
}

HRESULT LoadFromProjectStorage(song::CVelmoDoc& doc, IStorage* storage,
                               const ExchangeContext& ctx) {
  HRESULT result = LoadSequenceHeader(doc, storage);
  if (SUCCEEDED(result)) {
    result = LoadTrackInfo(doc, storage);
    if (SUCCEEDED(result) && ctx.audio)
      result = ctx.audio->LoadAudioStorages(storage, doc.FileState().sequence.userAudioCount);
    // Runs also when a track or the audio failed; the tracks read before the failure are in the
    // song by then.
    FixUpLoadedTracks(doc, ctx.audio ? ctx.audio->GetWavePathMap() : nullptr);
  }
  if (pluginhost::CPluginManager* manager = doc.PluginManager()) {
    const HRESULT plugins = manager->LoadFromStorage(storage);
    if (SUCCEEDED(result)) result = plugins;
  }
  LoadThruSettings(doc, storage, ctx);
  RestoreCurrentTrack(doc);
  if (ctx.settings) {
    if (const std::int32_t transpose = doc.MasterTranspose(); transpose != 0)
      ctx.settings->SetTranspose(doc, transpose);
    // Neutral values send no request. With a scale other than 0, 120 percent is passed on as 120,
    // while 100 percent is left out.
    const std::uint32_t percent = doc.GetTempo(true);
    if (doc.GetTempoSettings().scale != 0.0f && percent != 100)
      ctx.settings->SetTempoPercentage(doc, percent);
    ctx.settings->ReapplyClickSettings(doc);
  }
  return result;
}

HRESULT TransferProjectStorage(song::CVelmoDoc& doc, IStorage* storage, bool save, bool withSong,
                               const ExchangeContext& ctx) {
  // withSong matters for a save only; a load tries the song part in either case.
  return save ? SaveToProjectStorage(doc, storage, withSong, ctx)
              : LoadFromProjectStorage(doc, storage, ctx);
}

} // namespace project
