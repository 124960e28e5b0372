#include "controls/tempo/StockState.h"

#include "platform/archive/ArchiveGuard.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/StreamBytes.h"

namespace tempo {

namespace {

/// Containers keep extents in 0.01 mm: 2540 to the inch.
constexpr std::int32_t kUnitsPerInch = 2540;
constexpr std::int32_t kPixelsPerInch = 96;
/// A hostile extent must not make a window of any size: a side is taken from 1 mm to 1 m.
constexpr std::int32_t kLeastUnits = 100;
constexpr std::int32_t kMostUnits = 100000;

// Both conversions round to the nearest, so that a size saved and loaded again stays the same.
std::int32_t ToUnits(int pixels) { return (pixels * kUnitsPerInch + kPixelsPerInch / 2) / kPixelsPerInch; }
int ToPixels(std::int32_t units) { return (units * kPixelsPerInch + kUnitsPerInch / 2) / kUnitsPerInch; }

} // namespace

HRESULT WriteStockState(IStream* stream, const StockState& state) {
  if (!stream) return E_POINTER;
  const std::uint32_t noStockProperties = 0;
  return archive::Guard([&] {
           archive::StreamSink sink(stream);
           CArchive ar(sink);
           ar << state.version << ToUnits(state.extent.width()) << ToUnits(state.extent.height()) << noStockProperties;
           ar.Close();
         })
      .code;
}

HRESULT ReadStockState(IStream* stream, std::uint16_t major, StockState& state) {
  if (!stream) return E_POINTER;
  std::uint32_t version = 0;
  std::uint32_t stockProperties = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  const archive::Result read = archive::Guard([&] {
    archive::StreamSource source(stream);
    CArchive ar(source);
    ar >> version >> width >> height >> stockProperties;
    ar.Close();
  });
  if (!read || version >> 16 != major) return E_FAIL;
  state.version = version;
  if (width >= kLeastUnits && width <= kMostUnits) state.extent.setWidth(ToPixels(width));
  if (height >= kLeastUnits && height <= kMostUnits) state.extent.setHeight(ToPixels(height));
  return S_OK;
}

} // namespace tempo
