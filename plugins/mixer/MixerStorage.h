#pragma once
// Opening and creating the elements of the mixer's storages with the modes every mixer record
// uses, and running an archive over one stream. A missing element on loading is no error for
// the callers: they keep their values.
#include "platform/archive/ArchiveGuard.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/StreamBytes.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Storage.h"

#include <string>
#include <string_view>

namespace mixer {

/// Modes of created and of opened elements.
inline constexpr DWORD kCreateMode = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
inline constexpr DWORD kOpenMode = STGM_SHARE_EXCLUSIVE | STGM_READWRITE;

/// The wide form of an ASCII element name.
std::wstring ElementName(std::string_view name);

com::ComPtr<IStream> CreateChildStream(IStorage* parent, std::string_view name);
com::ComPtr<IStream> OpenChildStream(IStorage* parent, std::string_view name);
com::ComPtr<IStorage> CreateChildStorage(IStorage* parent, std::string_view name);
com::ComPtr<IStorage> OpenChildStorage(IStorage* parent, std::string_view name);

/// Writes `stream` with a storing archive through `write(CArchive&)`; the archive's faults and
/// a short write give E_FAIL.
template <class F>
HRESULT StoreArchive(IStream* stream, F&& write) {
  archive::StreamSink sink(stream);
  return archive::Guard([&] {
           CArchive ar(sink);
           write(ar);
           ar.Close();
         }).code;
}

/// Reads `stream` with a loading archive through `read(CArchive&)`; a value, count or length
/// that runs past the stream gives E_FAIL.
template <class F>
HRESULT LoadArchive(IStream* stream, F&& read) {
  archive::StreamSource source(stream);
  return archive::Guard([&] {
           CArchive ar(source);
           read(ar);
           ar.Close();
         }).code;
}

/// Reads a 32-bit count of entries of at least `entryBytes` bytes each, bounded by the bytes
/// the archive has left.
DWORD ReadBoundedCount(CArchive& archive, std::size_t entryBytes, std::string_view what);

}  // namespace mixer
