#include "content/store/CDiskFileStream.h"

#include "content/store/DataFiles.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/WideText.h"
#include "platform/storage/MemoryStream.h"

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace store {

HRESULT CDiskFileStream::Open(const std::string& path, IStream** stream) {
  if (!stream) return E_FAIL;
  *stream = nullptr;
  com::ComPtr<CDiskFileStream> object(new CDiskFileStream);
  object->m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (object->m_fd < 0) return E_FAIL;
  object->m_path = path;
  *stream = static_cast<IStream*>(object.Detach());
  return S_OK;
}

CDiskFileStream::~CDiskFileStream() {
  if (m_memory) m_memory->Release();
  if (m_fd >= 0) ::close(m_fd);
}

HRESULT CDiskFileStream::Load() {
  if (m_memory) return S_OK;
  struct stat info {};
  if (::fstat(m_fd, &info) != 0) return E_FAIL;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
  if (::pread(m_fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) return E_FAIL;
  return FAILED(storage::CreateMemoryStream(bytes, &m_memory)) ? E_FAIL : S_OK;
}

HRESULT CDiskFileStream::Read(void* buffer, ULONG cb, ULONG* read) {
  return FAILED(Load()) ? E_FAIL : m_memory->Read(buffer, cb, read);
}
HRESULT CDiskFileStream::Write(const void* buffer, ULONG cb, ULONG* written) {
  return FAILED(Load()) ? E_FAIL : m_memory->Write(buffer, cb, written);
}
HRESULT CDiskFileStream::Seek(LONGLONG move, DWORD origin, ULONGLONG* newPosition) {
  return FAILED(Load()) ? E_FAIL : m_memory->Seek(move, origin, newPosition);
}
HRESULT CDiskFileStream::SetSize(ULONGLONG newSize) {
  return FAILED(Load()) ? E_FAIL : m_memory->SetSize(newSize);
}

HRESULT CDiskFileStream::Stat(STATSTG* statstg, DWORD statFlag) {
  if (!statstg) return E_FAIL;
  *statstg = STATSTG{};
  statstg->type = STGTY_STREAM;
  struct stat info {};
  if (::fstat(m_fd, &info) == 0) statstg->cbSize = static_cast<ULONGLONG>(info.st_size);
  if (statFlag != STATFLAG_NONAME) {
    static constexpr wchar_t kName[] = L"diskfile";
    auto* name = static_cast<LPOLESTR>(CoTaskMemAlloc(sizeof kName));
    if (!name) return E_OUTOFMEMORY;
    std::memcpy(name, kName, sizeof kName);
    statstg->pwcsName = name;
  }
  return S_OK;
}

HRESULT CDiskFileStream::GetFileName(BSTR* path) {
  if (!path) return E_FAIL;
  const std::wstring wide = com::FromUtf8(m_path);
  *path = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
  return *path ? S_OK : E_FAIL;
}

} // namespace store
