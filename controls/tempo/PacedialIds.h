#pragma once
// The identities, child ids, window messages and texts of the tempo and transpose control.

#include "platform/com/Guid.h"

namespace tempo {

inline constexpr CLSID kClsidPacedial = com::GuidLiteral("{4FE50F09-5AEC-4C3B-9B44-B39CDF19B32F}");
inline constexpr GUID kLibPacedial = com::GuidLiteral("{1DC7BCA8-9275-4F19-BC0F-66001B7B1EAD}");
inline constexpr GUID kDispPacedial = com::GuidLiteral("{5A1DBFCF-6A8E-482B-9E2E-13991F6973DF}");
inline constexpr GUID kEventsPacedial = com::GuidLiteral("{0870F7C0-2609-41DB-9EED-7278E2F38770}");
inline constexpr char kPacedialProgId[] = "PACEDIAL.PacedialCtrl.1";
/// The name of the module's resource bundle (":/Pacedial").
inline constexpr char kPacedialModule[] = "Pacedial";

/// Child ids of the control's buttons and value boxes.
enum PacedialChild : unsigned {
  kTransposeUp = 102,
  kTransposeDown = 103,
  kSpeedUp = 104,
  kSpeedDown = 105,
  kTransposeReset = 106,
  kSpeedReset = 107,
  kTransposeBox = 108,
  kSpeedBox = 109,
};

/// The control's window messages.
enum PacedialMessage : unsigned {
  WM_PACE_TRANSPOSE_CHANGED = 1044,
  WM_PACE_SPEED_CHANGED = 1045,
  WM_PACE_SPEED_EDITED = 1046,
  WM_PACE_TRANSPOSE_EDITED = 1047,
};

/// Bitmaps of the buttons (15 x 9 arrows, 39 x 17 reset buttons) and the toolbox picture.
enum PacedialBitmap : unsigned {
  kToolboxBitmap = 1,
  kUpArrow = 201,
  kDownArrow = 202,
  kDownArrowDisabled = 203,
  kDownArrowPressed = 204,
  kUpArrowDisabled = 205,
  kUpArrowPressed = 206,
  kResetPressed = 207,
  kReset = 208,
  kResetDisabled = 209,
};

/// The miscellaneous status bits the control registers.
inline constexpr unsigned kPacedialMiscStatus = 0x20191;

/// The limits of the two values.
inline constexpr int kTransposeLimit = 12;
inline constexpr int kSpeedMin = 10;
inline constexpr int kSpeedMax = 200;
inline constexpr int kSpeedDefault = 100;

/// String `id` of the control's string table; "" for an unknown id.
const char* PacedialString(unsigned id);

} // namespace tempo
