/*
 * Wraps the creation, opening, reading and writing of storage elements, turning COM error codes
 * into null pointers or false. The two create functions share one access mode and the two open
 * functions another, both exclusive, so an element has to be released before it is opened again.
 */
#include "project/StorageIo.h"

#include <limits>

namespace project {
namespace {
// STGM_CREATE replaces an element of the same name. Compound files require exclusive sharing for
// child elements.
constexpr DWORD kCreate = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kRead = STGM_READ | STGM_SHARE_EXCLUSIVE;
} // namespace

com::ComPtr<IStream> CreateChildStream(IStorage* parent, const wchar_t* name) {
  com::ComPtr<IStream> stream;
  if (FAILED(parent->CreateStream(name, kCreate, 0, 0, stream.Put()))) return {};
  return stream;
}

com::ComPtr<IStorage> CreateChildStorage(IStorage* parent, const wchar_t* name) {
  com::ComPtr<IStorage> storage;
  if (FAILED(parent->CreateStorage(name, kCreate, 0, 0, storage.Put()))) return {};
  return storage;
}

com::ComPtr<IStream> OpenChildStream(IStorage* parent, const wchar_t* name) {
  com::ComPtr<IStream> stream;
  if (FAILED(parent->OpenStream(name, nullptr, kRead, 0, stream.Put()))) return {};
  return stream;
}

com::ComPtr<IStorage> OpenChildStorage(IStorage* parent, const wchar_t* name) {
  com::ComPtr<IStorage> storage;
  if (FAILED(parent->OpenStorage(name, nullptr, kRead, nullptr, 0, storage.Put()))) return {};
  return storage;
}

bool ReadWholeStream(IStream* stream, std::vector<std::uint8_t>& bytes) {
  STATSTG stat{};
  if (FAILED(stream->Stat(&stat, STATFLAG_NONAME))) return false;
  // Read takes its length as a ULONG, so a larger stream is refused before any memory is reserved.
  if (stat.cbSize > std::numeric_limits<ULONG>::max()) return false;
  bytes.resize(static_cast<std::size_t>(stat.cbSize));
  ULONG read = 0;
  if (FAILED(stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read))) return false;
  // A short read counts as success; the vector shrinks to what arrived.
  bytes.resize(read);
  return true;
}

bool WriteAll(IStream* stream, std::span<const std::uint8_t> bytes) {
  ULONG written = 0;
  // The comparison uses the full size, so a span too long for a ULONG gives false.
  return SUCCEEDED(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written)) &&
         written == bytes.size();
}

} // namespace project
