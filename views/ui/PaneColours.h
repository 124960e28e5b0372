#pragma once
// The block pane's colours, as COLORREF words.

#include "platform/com/GdiTypes.h"

namespace views {

inline constexpr COLORREF kRowLineColour = 0x00625250;    ///< row separators and note lines
inline constexpr COLORREF kMeasureLineColour = 0x00C0C0C0;
inline constexpr COLORREF kFrameLightColour = 0x00AAAAAA; ///< top and left edges of a block
inline constexpr COLORREF kFrameDarkColour = 0x00505050;  ///< bottom and right edges
inline constexpr COLORREF kSelectedBlockColour = 0x00D5FF00;
inline constexpr COLORREF kBlockNameColour = 0x00FFFFFF;
inline constexpr COLORREF kCurveColour = 0x00FF00FF;

} // namespace views
