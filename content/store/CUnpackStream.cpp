/*
 * Inflates one archive member on demand through libzip handles that belong to this stream alone.
 * Create records the path and index and has Reopen open the handles; Read then works through the
 * member, counting m_remaining down, and Seek returns to the start by reopening both. Read, Seek
 * and the size lookup in Stat take m_lock because they share the handles and counters.
 */
#include "content/store/CUnpackStream.h"

#include "platform/com/TaskMemory.h"

#include <cstring>
#include <zip.h>

namespace store {

CUnpackStream::~CUnpackStream() { CloseMember(); }

// The member handle goes before the archive it reads from. Nulling both lets Reopen and the
// destructor call this repeatedly without closing a handle twice.
void CUnpackStream::CloseMember() {
  if (m_member) zip_fclose(m_member);
  if (m_archive) zip_discard(m_archive);
  m_member = nullptr;
  m_archive = nullptr;
}

bool CUnpackStream::Reopen() {
  CloseMember();
  int code = 0;
  m_archive = zip_open(m_archivePath.c_str(), ZIP_RDONLY, &code);
  if (!m_archive) return false;
  zip_stat_t stat;
  zip_stat_init(&stat);
  // The size must be known, since Read uses it to tell a complete member from one cut short.
  if (zip_stat_index(m_archive, static_cast<zip_uint64_t>(m_index), 0, &stat) != 0 ||
      !(stat.valid & ZIP_STAT_SIZE)) {
    CloseMember();
    return false;
  }
  m_member = zip_fopen_index(m_archive, static_cast<zip_uint64_t>(m_index), 0);
  if (!m_member) {
    CloseMember();
    return false;
  }
  m_size = stat.size;
  m_remaining = m_size;
  return true;
}

bool CUnpackStream::EndsAsItsHeaderSays() {
  // libzip compares the CRC once it reaches the member's end, which this read makes sure of.
  char extra = 0;
  // 0 is the proper end; 1 means bytes beyond the stated size, and -1 a read error such as a CRC
  // mismatch.
  return zip_fread(m_member, &extra, 1) == 0;
}

HRESULT CUnpackStream::Create(const std::string& archivePath, std::int64_t index,
                              IStream** stream) {
  if (!stream) return E_POINTER;
  *stream = nullptr;
  if (index < 0) return E_FAIL;
  com::ComPtr<CUnpackStream> object = com::MakeObject<CUnpackStream>();
  object->m_archivePath = archivePath;
  object->m_index = index;
  if (!object->Reopen()) return E_FAIL;
  *stream = object.Detach();
  return S_OK;
}

HRESULT CUnpackStream::Read(void* buffer, ULONG cb, ULONG* read) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (read) *read = 0;
  if (!m_member) return E_UNEXPECTED;
  if (!buffer && cb > 0) return STG_E_INVALIDPOINTER;
  ULONG total = 0;
  auto* out = static_cast<char*>(buffer);
  // With a 10-byte member and cb 4, calls give 4, 4 and 2 bytes, then S_FALSE. The end check runs
  // within the third call, before its 2 bytes are reported.
  while (total < cb && m_remaining > 0) {
    const zip_uint64_t want = std::min<std::uint64_t>(cb - total, m_remaining);
    const zip_int64_t got = zip_fread(m_member, out + total, want);
    // Fewer bytes than the header gives: the member is damaged or cut short.
    if (got <= 0) return E_FAIL;
    total += static_cast<ULONG>(got);
    m_remaining -= static_cast<std::uint64_t>(got);
    if (m_remaining == 0 && !EndsAsItsHeaderSays()) {
      m_remaining = 1;  // every later read fails as well
      return E_FAIL;
    }
  }
  if (read) *read = total;
  return total > 0 ? S_OK : S_FALSE;
}

HRESULT CUnpackStream::Seek(LONGLONG move, DWORD origin, ULONGLONG* newPosition) {
  if (move != 0 || origin != STREAM_SEEK_SET) return E_NOTIMPL;
  std::lock_guard<std::mutex> guard(m_lock);
  // m_index is still -1 in a stream that Create did not make. Reopening also resets m_remaining,
  // so a stream whose end check failed starts afresh.
  if (m_index < 0 || !Reopen()) return E_FAIL;
  if (newPosition) *newPosition = 0;
  return S_OK;
}

HRESULT CUnpackStream::Stat(STATSTG* statstg, DWORD statFlag) {
  if (!statstg) return E_FAIL;
  *statstg = STATSTG{};
  statstg->type = STGTY_STREAM;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    statstg->cbSize = m_size;
  }
  if (statFlag != STATFLAG_NONAME) {
    static constexpr wchar_t kName[] = L"zipfile";
    auto* name = static_cast<LPOLESTR>(CoTaskMemAlloc(sizeof kName));
    if (!name) return E_OUTOFMEMORY;
    std::memcpy(name, kName, sizeof kName);
    statstg->pwcsName = name;
  }
  return S_OK;
}

} // namespace store
