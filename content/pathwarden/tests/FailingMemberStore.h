#pragma once
// A package store that serves the real store's members, except that the stream of one named
// member fails after its first bytes: a member whose read fails part-way (a disk or archive
// error in the middle of a large member).

#include "content/store/tests/ForwardingPackageStore.h"
#include "platform/com/tests/StreamStub.h"

#include <algorithm>
#include <string>
#include <utility>

namespace pathwarden::testing {

/// Reads `source` up to `limit` bytes, then fails every read with E_FAIL.
class StreamFailingAfter final : public com::testing::StreamStub {
 public:
  StreamFailingAfter(IStream* source, ULONG limit) : m_source(source), m_limit(limit) {}

  HRESULT Read(void* buffer, ULONG cb, ULONG* read) override {
    if (read) *read = 0;
    if (m_delivered >= m_limit) return E_FAIL;
    ULONG got = 0;
    const HRESULT hr = m_source->Read(buffer, std::min(cb, m_limit - m_delivered), &got);
    m_delivered += got;
    if (read) *read = got;
    return hr;
  }
  HRESULT Stat(STATSTG* statstg, DWORD statFlag) override { return m_source->Stat(statstg, statFlag); }
  HRESULT Commit(DWORD) override { return S_OK; }
  HRESULT Revert() override { return S_OK; }

 private:
  com::ComPtr<IStream> m_source;
  ULONG m_limit;
  ULONG m_delivered = 0;
};

/// Forwards to `store`; member `failing` is served through a StreamFailingAfter of `limit`.
class FailingMemberStore final : public store::testing::ForwardingPackageStore {
 public:
  FailingMemberStore(IPackageStore* store, std::wstring failing, ULONG limit)
      : ForwardingPackageStore(store), m_failing(std::move(failing)), m_limit(limit) {}

  HRESULT OpenPackageMember(LPCWSTR folder, LPCWSTR member, IStream** stream) override {
    const HRESULT hr = ForwardingPackageStore::OpenPackageMember(folder, member, stream);
    if (FAILED(hr) || !stream || !*stream || m_failing != member) return hr;
    com::ComPtr<IStream> real = com::ComPtr<IStream>::Attach(*stream);
    *stream = com::MakeObject<StreamFailingAfter>(real.Get(), m_limit).Detach();
    return hr;
  }

 private:
  std::wstring m_failing;
  ULONG m_limit;
};

} // namespace pathwarden::testing
