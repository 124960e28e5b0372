#pragma once
// What the stream classes share: the seek arithmetic and copying to another stream.

#include "platform/com/Stream.h"

#include <cstddef>
#include <limits>

namespace storage::internal {

/// Moves `position` by `move` bytes from the origin: STREAM_SEEK_SET (0), STREAM_SEEK_CUR
/// (position) or STREAM_SEEK_END (the size that `sizeOf(ULONGLONG&)` gives; called only for
/// it, its failure is returned). An unknown origin, or a result below 0 or past the signed
/// 64-bit range, is STG_E_INVALIDFUNCTION with the position unchanged. *newPosition (may be
/// null) gets the new position. [the stream's thread]
template <typename SizeOf>
HRESULT SeekPosition(LONGLONG move, DWORD origin, ULONGLONG& position, ULONGLONG* newPosition,
                     SizeOf sizeOf) {
  LONGLONG base = 0;
  switch (origin) {
    case STREAM_SEEK_SET: break;
    case STREAM_SEEK_CUR: base = static_cast<LONGLONG>(position); break;
    case STREAM_SEEK_END: {
      ULONGLONG size = 0;
      if (HRESULT hr = sizeOf(size); FAILED(hr)) return hr;
      base = static_cast<LONGLONG>(size);
      break;
    }
    default: return STG_E_INVALIDFUNCTION;
  }
  if ((move < 0 && base + move < 0) ||
      (move > 0 && base > std::numeric_limits<LONGLONG>::max() - move)) {
    return STG_E_INVALIDFUNCTION;
  }
  position = static_cast<ULONGLONG>(base + move);
  if (newPosition) *newPosition = position;
  return S_OK;
}

/// Copies up to `cb` bytes from the source's seek pointer to the target's through a buffer of
/// at most `pieceSize` bytes, so that a stream copied onto itself stays correct; stops early at
/// the source's end. *read and *written (may be null) are increased by what was read and
/// written. Returns S_OK, E_OUTOFMEMORY (no buffer), STG_E_MEDIUMFULL when the target took
/// fewer bytes than it was given, or the failed Read or Write's result. [the streams' thread]
HRESULT CopyInPieces(IStream& source, IStream& target, ULONGLONG cb, std::size_t pieceSize,
                     ULONGLONG* read, ULONGLONG* written);

} // namespace storage::internal
