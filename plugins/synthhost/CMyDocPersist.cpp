// CMyDoc: the saved state, a compound file that is the whole content of the plug-in's stream.
#include "plugins/synthhost/CMyDoc.h"

#include "platform/com/Border.h"
#include "platform/storage/StorageApi.h"
#include "plugins/synthhost/CSynthList.h"

namespace synthhost {

namespace {

constexpr DWORD kCreateMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kOpenMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

} // namespace

HRESULT CMyDoc::Save(IStream* stream, BOOL) {
  // A null stream is the caller's error and gives E_POINTER; a document that has no list gives
  // E_FAIL. Neither case touches the stream.
  if (!stream) return E_POINTER;
  if (!m_list) return E_FAIL;
  return com::CallAtBorder([&]() -> HRESULT {
    com::ComPtr<IStorage> storage;
    HRESULT hr = storage::StgCreateDocfileOnStream(stream, kCreateMode, storage.Put());
    if (FAILED(hr)) return hr;
    hr = m_list->Save(storage.Get());
    if (FAILED(hr)) return hr;
    // Reached only after the list has written its table and its states; an earlier failure returns
    // its own code and skips the commit.
    return storage->Commit(0);
  });
}

HRESULT CMyDoc::Load(IStream* stream) {
  if (!stream) return E_POINTER;
  if (!m_list) return E_FAIL;
  return com::CallAtBorder([&]() -> HRESULT {
    com::ComPtr<IStorage> storage;
    const HRESULT hr = storage::StgOpenStorageOnStream(stream, kOpenMode, storage.Put());
    if (FAILED(hr)) return hr;
    // The list builds the stored entries aside before it swaps them in, so a failure here leaves
    // the loaded instruments in place.
    return m_list->Load(storage.Get());
  });
}

} // namespace synthhost
