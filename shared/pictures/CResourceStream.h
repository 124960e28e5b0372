#pragma once
// CResourceStream: a read-only stream over a block of memory that it never frees or changes
// (a picture resource of a loaded module), through which the picture decoder reads it without
// a copy. [UI thread]

#include "platform/com/ComObject.h"
#include "platform/com/Stream.h"

#include <cstddef>
#include <cstdint>

namespace pictures {

class CResourceStream final : public com::ComObject<IStream> {
 public:
  /// A stream over [begin, begin + size) with its position at `begin + position`.
  CResourceStream(const std::uint8_t* begin, std::size_t size, std::size_t position = 0);

  /// Copies min(cb, bytes left) and advances; S_OK when a byte was copied, S_FALSE when none.
  HRESULT Read(void* buffer, ULONG cb, ULONG* read) override;
  /// STG_E_ACCESSDENIED: the block is read-only.
  HRESULT Write(const void* buffer, ULONG cb, ULONG* written) override;
  /// Moves within the block only (from the start 0..size, from the current position within
  /// the block, from the end -size..0); anything else is STG_E_INVALIDFUNCTION and the
  /// position stays.
  HRESULT Seek(LONGLONG move, DWORD origin, ULONGLONG* newPosition) override;
  HRESULT SetSize(ULONGLONG newSize) override;  ///< STG_E_ACCESSDENIED
  HRESULT CopyTo(IStream* target, ULONGLONG cb, ULONGLONG* read, ULONGLONG* written) override;  ///< E_NOTIMPL
  HRESULT Commit(DWORD commitFlags) override;   ///< E_NOTIMPL
  HRESULT Revert() override;                    ///< STG_E_ACCESSDENIED
  HRESULT LockRegion(ULONGLONG offset, ULONGLONG cb, DWORD lockType) override;    ///< E_NOTIMPL
  HRESULT UnlockRegion(ULONGLONG offset, ULONGLONG cb, DWORD lockType) override;  ///< E_NOTIMPL
  /// A read-only stream of the block's size, stamped now; the name is an empty task-memory
  /// string (STATFLAG_DEFAULT) or null (STATFLAG_NONAME); other flags STG_E_INVALIDFLAG.
  HRESULT Stat(STATSTG* statstg, DWORD statFlag) override;
  /// A second stream over the same block at this one's position; the two move apart.
  HRESULT Clone(IStream** stream) override;

 private:
  const std::uint8_t* m_begin;
  const std::uint8_t* m_end;
  const std::uint8_t* m_position;
};

} // namespace pictures
