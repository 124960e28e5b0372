#include "controls/tempo/StockState.h"

#include <array>

namespace tempo {

namespace {

/// Containers keep extents in 0.01 mm: 2540 to the inch.
constexpr int kUnitsPerInch = 2540;
constexpr int kPixelsPerInch = 96;

void Put(std::array<std::uint8_t, kStockStateBytes>& bytes, int at, std::uint32_t number) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(number >> (8 * i));
}

std::uint32_t Get(const std::array<std::uint8_t, kStockStateBytes>& bytes, int at) {
  std::uint32_t number = 0;
  for (int i = 0; i < 4; ++i) number |= std::uint32_t{bytes[at + i]} << (8 * i);
  return number;
}

} // namespace

HRESULT WriteStockState(IStream* stream, const StockState& state) {
  if (!stream) return E_POINTER;
  std::array<std::uint8_t, kStockStateBytes> bytes{};
  Put(bytes, 0, state.version);
  Put(bytes, 4, static_cast<std::uint32_t>(state.extent.width() * kUnitsPerInch / kPixelsPerInch));
  Put(bytes, 8, static_cast<std::uint32_t>(state.extent.height() * kUnitsPerInch / kPixelsPerInch));
  Put(bytes, 12, 0);  // no stock properties
  ULONG written = 0;
  const HRESULT hr = stream->Write(bytes.data(), kStockStateBytes, &written);
  return FAILED(hr) ? hr : written == kStockStateBytes ? S_OK : STG_E_WRITEFAULT;
}

HRESULT ReadStockState(IStream* stream, std::uint16_t major, StockState& state) {
  if (!stream) return E_POINTER;
  std::array<std::uint8_t, kStockStateBytes> bytes{};
  ULONG read = 0;
  if (FAILED(stream->Read(bytes.data(), kStockStateBytes, &read)) || read != kStockStateBytes) return E_FAIL;
  const std::uint32_t version = Get(bytes, 0);
  if (version >> 16 != major) return E_FAIL;
  state.version = version;
  const auto width = static_cast<std::int32_t>(Get(bytes, 4));
  const auto height = static_cast<std::int32_t>(Get(bytes, 8));
  // A hostile extent must not make a window of any size: a side is taken from 1 mm to 1 m.
  constexpr std::int32_t kLeast = 100, kMost = 100000;
  if (width >= kLeast && width <= kMost) state.extent.setWidth(width * kPixelsPerInch / kUnitsPerInch);
  if (height >= kLeast && height <= kMost) state.extent.setHeight(height * kPixelsPerInch / kUnitsPerInch);
  return S_OK;
}

} // namespace tempo
