/*
 * Converts a window placement to and from a 20-byte registry record. SavePluginPos writes the
 * coordinates as given; LoadPluginPos decodes them and only then fits each axis to the screen
 * passed in, so one record can serve different screen sizes.
 */
#include "shared/settings/PluginPos.h"

#include "platform/registry/Registry.h"

#include <cstring>
#include <vector>

namespace settings {

namespace {

constexpr char kPluginPosKey[] = "SOFTWARE\\Corvane\\Zolm\\PluginPos";

// Each byte is widened before the shift, so the result doesn't depend on the host's byte order: CE
// FF FF FF gives 0xFFFFFFCE, which is -50.
LONG WordAt(const BYTE* record, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value |= std::uint32_t{record[offset + i]} << (8 * i);
  }
  return static_cast<LONG>(value);
}

void PutWord(std::vector<BYTE>& record, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) {
    record.push_back(static_cast<BYTE>(value >> (8 * i)));
  }
}

/// Moves the span [low, high) onto [0, limit) when it starts before 0 or ends past the limit.
/// Computed in 64 bits: a stored record may hold any words.
void FitSpan(LONG& low, LONG& high, LONG limit) {
  // With limit 1024, the span 900 to 1300 has size 400 and becomes 624 to 1024, while -50 to 350
  // becomes 0 to 400.
  const LONGLONG size = LONGLONG{high} - low;
  if (low < 0) {
    low = 0;
    high = static_cast<LONG>(size);
  } else if (low + size > limit) {
    high = limit;
    low = static_cast<LONG>(limit - size);
  }
}

} // namespace

bool LoadPluginPos(const std::string& name, RECT& rect, DWORD& state, ScreenSize screen) {
  const auto bytes = registry::ReadBinary(HKEY_LOCAL_MACHINE, kPluginPosKey, name);
  if (!bytes || bytes->size() > kPluginPosBytes) {
    return false;
  }
  // The zeroed buffer supplies the fields that a short record lacks.
  BYTE record[kPluginPosBytes] = {};
  std::memcpy(record, bytes->data(), bytes->size());
  RECT placed{WordAt(record, 0), WordAt(record, 4), WordAt(record, 8), WordAt(record, 12)};
  FitSpan(placed.left, placed.right, screen.width);
  FitSpan(placed.top, placed.bottom, screen.height);
  rect = placed;
  state = static_cast<DWORD>(WordAt(record, 16));
  return true;
}

bool SavePluginPos(const std::string& name, LONG left, LONG top, LONG right, LONG bottom,
                   DWORD state) {
  std::vector<BYTE> record;
  // This order must match the offsets 0, 4, 8 and 12 that LoadPluginPos reads.
  for (const LONG word : {left, top, right, bottom}) {
    PutWord(record, static_cast<std::uint32_t>(word));
  }
  PutWord(record, state);
  return registry::WriteBinary(HKEY_LOCAL_MACHINE, kPluginPosKey, name, record) == ERROR_SUCCESS;
}

} // namespace settings
