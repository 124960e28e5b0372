/*
 * Wraps the player's project value calls in typed reads and writes of two keys. A failed read
 * becomes an empty optional and a failed write false, so callers never handle an HRESULT or a
 * VARIANT.
 */
#include "plugins/chordform/ProjectValues.h"

#include "player/ProjectValueKeys.h"
#include "player/ProjectValues.h"

namespace chordform {

namespace {

std::optional<VARIANT> Read(IMPParameters* parameters, REFGUID key) {
  VARIANT value{};
  if (FAILED(ReadProjectValue(parameters, key, value))) return std::nullopt;
  return value;
}

bool Write(IMPParameters* parameters, REFGUID key, const VARIANT& value) {
  return SUCCEEDED(WriteProjectValue(parameters, key, value));
}

} // namespace

std::optional<bool> ReadHighPosition(IMPParameters* parameters) {
  const auto value = Read(parameters, CHORD_HIGH_POSITION);
  if (!value) return std::nullopt;
  // Compares with zero because VARIANT_TRUE is -1, not 1.
  return value->boolVal != 0;
}

bool WriteHighPosition(IMPParameters* parameters, bool high) {
  VARIANT value;
  value.vt = VT_BOOL;
  value.boolVal = high ? VARIANT_TRUE : VARIANT_FALSE;
  return Write(parameters, CHORD_HIGH_POSITION, value);
}

std::optional<std::int32_t> ReadCapo(IMPParameters* parameters) {
  const auto value = Read(parameters, CHORD_CAPO);
  if (!value) return std::nullopt;
  return value->bVal;
}

bool WriteCapo(IMPParameters* parameters, std::int32_t capo) {
  VARIANT value;
  value.vt = VT_UI2;
  // The mask keeps what ReadCapo can return, which is one byte: 255 survives the round trip, while
  // 256 would be stored as 0.
  value.uiVal = static_cast<USHORT>(capo & 0xFF);
  return Write(parameters, CHORD_CAPO, value);
}

} // namespace chordform
