#pragma once
// The identities, stock pictures and texts of the image button control.

#include "platform/com/Guid.h"

#include <cstddef>

namespace button {

inline constexpr CLSID kClsidNerbButton = com::GuidLiteral("{7EE966CC-0F85-4BE5-8DDE-7C07AC6A3758}");
inline constexpr GUID kLibKnobby = com::GuidLiteral("{37536E20-FAC4-4B6B-BEFB-BF939CC1E41D}");
inline constexpr char kKnobbyProgId[] = "Knobby.NerbButton.1";
inline constexpr char kKnobbyVersionIndependentProgId[] = "Knobby.NerbButton";
/// The name of the module's resource bundle (":/Knobby").
inline constexpr char kKnobbyModule[] = "Knobby";
/// The resource type of the stock pictures (decoded by their content).
inline constexpr char kStockPictureType[] = "RCDATA";

/// The visual states, each with its own picture.
enum ButtonState : int { kStateUp = 0, kStateHover = 1, kStateDown = 2 };
inline constexpr int kStateCount = 3;

/// Stock set n uses pictures kFirstStockPicture + 3n + state and tool tip kFirstStockTip + n.
inline constexpr unsigned kFirstStockPicture = 1000;
inline constexpr unsigned kFirstStockTip = 101;
inline constexpr int kStockSets = 3;
/// The stock pictures' size in pixels.
inline constexpr int kStockWidth = 28;
inline constexpr int kStockHeight = 23;
/// The toolbox picture.
inline constexpr int kToolboxBitmap = 101;
/// The miscellaneous status bits the control registers.
inline constexpr unsigned kKnobbyMiscStatus = 135569;
/// The largest picture the button reads from its page.
inline constexpr std::size_t kMaxPictureBytes = 4 * 1024 * 1024;

/// String `id` of the control's string table; "" for an unknown id.
const char* KnobbyString(unsigned id);

} // namespace button
