#pragma once
// The persisted state of a control without properties of its own: the state's version, the
// control's extent (in 0.01 mm, as containers keep it) and the mask of the stock properties
// it uses (none), each 32-bit little-endian (the archive form, CArchive). [any thread]

#include "platform/com/Stream.h"

#include <QSize>

#include <cstdint>

namespace tempo {

struct StockState {
  std::uint32_t version = 0;  ///< major in the high word, minor in the low word
  QSize extent;               ///< pixels at 96 per inch
};

/// Writes `state`. The stream's failure; STG_E_WRITEFAULT for a short write.
HRESULT WriteStockState(IStream* stream, const StockState& state);
/// Reads a state into `state`: E_FAIL for one cut short or of another major version than
/// `major`, when `state` is left as it was; a side that is not positive keeps its size.
HRESULT ReadStockState(IStream* stream, std::uint16_t major, StockState& state);
/// The bytes a state takes.
inline constexpr std::uint32_t kStockStateBytes = 16;

} // namespace tempo
