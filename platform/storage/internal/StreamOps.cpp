/*
 * Copies between streams through one buffer: 10,000 bytes in pieces of 4096 go as 4096, 4096 and
 * 1808.
 */
#include "platform/storage/internal/StreamOps.h"

#include "platform/com/Border.h"

#include <algorithm>
#include <vector>

namespace storage::internal {

HRESULT CopyInPieces(IStream& source, IStream& target, ULONGLONG cb, std::size_t pieceSize,
                     ULONGLONG* read, ULONGLONG* written) {
  std::vector<char> piece;
  HRESULT hr = com::CallAtBorder([&] { piece.resize(std::min<ULONGLONG>(cb, pieceSize)); });
  while (SUCCEEDED(hr) && cb > 0) {
    ULONG got = 0;
    const ULONG want = static_cast<ULONG>(std::min<ULONGLONG>(cb, piece.size()));
    // Reading nothing is the source's end, and hr is then still a success.
    if (hr = source.Read(piece.data(), want, &got); FAILED(hr) || got == 0) break;
    if (read) *read += got;
    ULONG put = 0;
    hr = target.Write(piece.data(), got, &put);
    if (written) *written += put;
    // Stops the loop, since the bytes not taken would otherwise be lost unnoticed.
    if (SUCCEEDED(hr) && put != got) hr = STG_E_MEDIUMFULL;
    cb -= got;
  }
  return hr;
}

} // namespace storage::internal
