#include "plugins/chordform/ProjectValues.h"

#include "platform/com/Variant.h"
#include "player/ProjectValueKeys.h"

namespace chordform {

namespace {

// The 32-byte record of MPPARAM_PROJECT_VALUE.
struct ProjectValue {
  GUID key;
  VARIANT value;
};
static_assert(sizeof(ProjectValue) == 32);

// The player copies its stored VARIANT into the record without a deep copy, so the record
// is read and never cleared.
std::optional<VARIANT> Read(IMPParameters* parameters, REFGUID key) {
  if (!parameters) return std::nullopt;
  ProjectValue record{key, {}};
  if (FAILED(parameters->MPGetParameter(MPPARAM_PROJECT_VALUE, 0, nullptr, sizeof record, &record)))
    return std::nullopt;
  return record.value;
}

bool Write(IMPParameters* parameters, REFGUID key, const VARIANT& value) {
  if (!parameters) return false;
  const ProjectValue record{key, value};
  return SUCCEEDED(parameters->MPSetParameter(MPPARAM_PROJECT_VALUE, 0, sizeof record, &record));
}

} // namespace

std::optional<bool> ReadHighPosition(IMPParameters* parameters) {
  const auto value = Read(parameters, CHORD_HIGH_POSITION);
  if (!value) return std::nullopt;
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
  value.uiVal = static_cast<USHORT>(capo & 0xFF);
  return Write(parameters, CHORD_CAPO, value);
}

} // namespace chordform
