/*
 * Stores the tab layout as one stream of consecutive 32-bit values passed through an archive, so
 * the writer and the reader must keep the same field order. A null storage, a stream that cannot
 * be had and a failure the guard reports all end alike: E_FAIL from the writer, no state from the
 * reader.
 */
#include "content/pages/TabManagerState.h"

#include "platform/archive/ArchiveGuard.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/StreamBytes.h"
#include "platform/com/ComPtr.h"

namespace pages {

namespace {

constexpr wchar_t kStreamName[] = L"Tab Manager";

} // namespace

HRESULT WriteTabManagerState(IStorage* storage, const TabManagerState& state) {
  com::ComPtr<IStream> stream;
  if (!storage || FAILED(storage->CreateStream(kStreamName, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                                               stream.Put())) ||
      !stream)
    return E_FAIL;
  archive::StreamSink sink(stream.Get());
  const archive::Result result = archive::Guard([&] {
    CArchive out(sink);
    out << state.version << state.activeTab << state.leftSideBar << state.rightSideBar << state.playControls;
    // Closing inside the guard lets a failure at this point count in the result too.
    out.Close();
  });
  return result ? S_OK : E_FAIL;
}

std::optional<TabManagerState> ReadTabManagerState(IStorage* storage) {
  com::ComPtr<IStream> stream;
  if (!storage || FAILED(storage->OpenStream(kStreamName, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.Put())) ||
      !stream)
    return std::nullopt;
  archive::StreamSource source(stream.Get());
  TabManagerState state;
  const archive::Result result = archive::Guard([&] {
    CArchive in(source);
    in >> state.version >> state.activeTab;
    // Version 1 ends after two values (8 bytes), version 2 after five (20 bytes); reading on
    // unconditionally would fail on the shorter stream.
    if (state.version > 1) in >> state.leftSideBar >> state.rightSideBar >> state.playControls;
    in.Close();
  });
  // A partly read state is dropped whole.
  if (!result) return std::nullopt;
  return state;
}

} // namespace pages
