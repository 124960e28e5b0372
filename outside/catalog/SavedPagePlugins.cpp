/*
 * Stores the open page plug-ins in a stream of their own within the saved file and reads them
 * back. The stream holds a count, then per plug-in the class, docked flag, title, state size and
 * state bytes; writer and reader must keep this same order. Reading gives the whole list or an
 * empty one.
 */
#include "outside/catalog/SavedPagePlugins.h"

#include "platform/archive/ArchiveGuard.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/StreamBytes.h"

namespace outside {

namespace {

/// The fewest bytes one stored plug-in takes: its class, the docked flag, an empty title and
/// an empty state.
constexpr std::uint64_t kLeastPluginBytes = 16 + 1 + 1 + 2;

void WriteClassId(CArchive& ar, const CLSID& clsid) {
  // Written field by field, 4 + 2 + 2 + 8 = 16 bytes, the share of the class in kLeastPluginBytes.
  ar << clsid.Data1 << clsid.Data2 << clsid.Data3;
  ar.Write(clsid.Data4, sizeof clsid.Data4);
}

CLSID ReadClassId(CArchive& ar) {
  CLSID clsid{};
  ar >> clsid.Data1 >> clsid.Data2 >> clsid.Data3;
  ar.Read(clsid.Data4, sizeof clsid.Data4);
  return clsid;
}

} // namespace

HRESULT WriteSavedPagePlugins(IStorage* storage, const std::vector<SavedPagePlugin>& plugins) {
  if (!storage) return E_POINTER;
  com::ComPtr<IStream> stream;
  if (const HRESULT hr = storage->CreateStream(kPagePluginsStream, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                                               0, 0, stream.Put());
      FAILED(hr))
    return hr;
  return archive::Guard([&] {
           archive::StreamSink sink(stream.Get());
           CArchive ar(sink);
           ar.WriteCount(plugins.size());
           for (const SavedPagePlugin& plugin : plugins) {
             WriteClassId(ar, plugin.clsid);
             ar << plugin.frame.docked << plugin.frame.title;
             ar.WriteCount(plugin.state.size());
             if (!plugin.state.empty()) ar.Write(plugin.state.data(), plugin.state.size());
           }
           // Closed inside the guard, so that a failure on closing also reaches the returned code.
           ar.Close();
         })
      .code;
}

std::vector<SavedPagePlugin> ReadSavedPagePlugins(IStorage* storage) {
  com::ComPtr<IStream> stream;
  // A file without the stream reads like one saved with no plug-ins open.
  if (!storage ||
      FAILED(storage->OpenStream(kPagePluginsStream, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.Put())))
    return {};
  std::vector<SavedPagePlugin> plugins;
  bool whole = false;
  const archive::Result read = archive::Guard([&] {
    archive::StreamSource source(stream.Get());
    CArchive ar(source);
    const DWORD count = ar.ReadCount();
    // A damaged count is caught before the loop: a count of 3 needs at least 60 bytes left.
    ar.EnsureAvailable(std::uint64_t{count} * kLeastPluginBytes, "page plug-ins");
    for (DWORD i = 0; i < count; ++i) {
      SavedPagePlugin plugin;
      plugin.clsid = ReadClassId(ar);
      ar >> plugin.frame.docked >> plugin.frame.title;
      const DWORD size = ar.ReadCount();
      // Checked before the resize, so a damaged size cannot ask for more memory than the stream
      // has bytes.
      ar.EnsureAvailable(size, "a page plug-in's state");
      plugin.state.resize(size);
      if (size != 0) ar.Read(plugin.state.data(), size);
      plugins.push_back(std::move(plugin));
    }
    // Bytes left over mean the stream does not match this layout, and the list is dropped.
    whole = ar.BytesLeft() == 0;
    ar.Close();
  });
  return read && whole ? plugins : std::vector<SavedPagePlugin>{};
}

} // namespace outside
