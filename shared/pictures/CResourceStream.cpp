/*
 * Serves a caller's memory block as a COM stream by moving one pointer between its two ends. The
 * position stays within begin and end in each method, which is what lets Read and Seek subtract
 * pointers without further checks. Clones share the block, so it must outlive them as well.
 */
#include "shared/pictures/CResourceStream.h"

#include "platform/com/Storage.h"
#include "platform/com/TaskMemory.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>

namespace pictures {

namespace {

// The current time as 100 ns steps since 1601.
LONGLONG FileTimeNow() {
  // The years 1601 and 1970 start 11644473600 seconds apart, here in steps of 100 ns.
  constexpr LONGLONG kUnixEpochIn100ns = 116444736000000000LL;
  const auto since1970 = std::chrono::system_clock::now().time_since_epoch();
  return kUnixEpochIn100ns +
         std::chrono::duration_cast<std::chrono::duration<LONGLONG, std::ratio<1, 10000000>>>(since1970).count();
}

} // namespace

// A position beyond the block is cut back to its end, where Read finds nothing.
CResourceStream::CResourceStream(const std::uint8_t* begin, std::size_t size, std::size_t position)
    : m_begin(begin), m_end(begin + size), m_position(begin + std::min(position, size)) {}

HRESULT CResourceStream::Read(void* buffer, ULONG cb, ULONG* read) {
  const std::size_t count = std::min<std::size_t>(cb, static_cast<std::size_t>(m_end - m_position));
  // With nothing to copy the buffer is not touched.
  if (count > 0) std::memcpy(buffer, m_position, count);
  m_position += count;
  // The count is at most cb, so it fits a ULONG.
  if (read) *read = static_cast<ULONG>(count);
  return count > 0 ? S_OK : S_FALSE;
}

HRESULT CResourceStream::Write(const void*, ULONG, ULONG*) { return STG_E_ACCESSDENIED; }

HRESULT CResourceStream::Seek(LONGLONG move, DWORD origin, ULONGLONG* newPosition) {
  const LONGLONG size = m_end - m_begin;
  const LONGLONG here = m_position - m_begin;
  LONGLONG target = 0;
  switch (origin) {
    case STREAM_SEEK_SET:
      if (move < 0 || move > size) return STG_E_INVALIDFUNCTION;
      target = move;
      break;
    case STREAM_SEEK_CUR:
      // Compares before adding, so a huge move cannot overflow. In a block of 100 at position 30,
      // moves from -30 to 70 pass.
      if (move > size - here || move < -here) return STG_E_INVALIDFUNCTION;
      target = here + move;
      break;
    case STREAM_SEEK_END:
      if (move > 0 || move < -size) return STG_E_INVALIDFUNCTION;
      target = size + move;
      break;
    default:
      return STG_E_INVALIDFUNCTION;
  }
  // Reached only by accepted moves, so a refused one changes neither the position nor the output.
  m_position = m_begin + target;
  if (newPosition) *newPosition = static_cast<ULONGLONG>(target);
  return S_OK;
}

HRESULT CResourceStream::SetSize(ULONGLONG) { return STG_E_ACCESSDENIED; }
HRESULT CResourceStream::CopyTo(IStream*, ULONGLONG, ULONGLONG*, ULONGLONG*) { return E_NOTIMPL; }
HRESULT CResourceStream::Commit(DWORD) { return E_NOTIMPL; }
HRESULT CResourceStream::Revert() { return STG_E_ACCESSDENIED; }
HRESULT CResourceStream::LockRegion(ULONGLONG, ULONGLONG, DWORD) { return E_NOTIMPL; }
HRESULT CResourceStream::UnlockRegion(ULONGLONG, ULONGLONG, DWORD) { return E_NOTIMPL; }

HRESULT CResourceStream::Stat(STATSTG* statstg, DWORD statFlag) {
  if (!statstg) return STG_E_INVALIDPOINTER;
  LPOLESTR name = nullptr;
  if (statFlag == STATFLAG_DEFAULT) {
    // Room for the terminator alone; the caller frees it with CoTaskMemFree. The flag is checked
    // before the structure is written, so a failed call leaves it as it was.
    name = static_cast<LPOLESTR>(CoTaskMemAlloc(sizeof(OLECHAR)));
    if (!name) return STG_E_INSUFFICIENTMEMORY;
    name[0] = 0;
  } else if (statFlag != STATFLAG_NONAME) {
    return STG_E_INVALIDFLAG;
  }
  *statstg = STATSTG{};
  statstg->pwcsName = name;
  statstg->type = STGTY_STREAM;
  statstg->cbSize = static_cast<ULONGLONG>(m_end - m_begin);
  statstg->mtime = statstg->ctime = statstg->atime = FileTimeNow();
  statstg->grfMode = STGM_READ | STGM_SHARE_DENY_WRITE;
  return S_OK;
}

HRESULT CResourceStream::Clone(IStream** stream) {
  if (!stream) return E_POINTER;
  *stream = nullptr;
  auto* clone = new (std::nothrow)
      CResourceStream(m_begin, static_cast<std::size_t>(m_end - m_begin),
                      static_cast<std::size_t>(m_position - m_begin));
  if (!clone) return STG_E_INSUFFICIENTMEMORY;
  // This reference belongs to the caller, who has to release it.
  clone->AddRef();
  *stream = clone;
  return S_OK;
}

} // namespace pictures
