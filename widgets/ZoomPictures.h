#pragma once
// The pictures of the zoom buttons, painted in code and found by their resource ids: 5019 a
// bar (zoom out) and 2005 a cross (zoom in), 12 x 12, with 6009 and 6008 their greyed
// forms for a disabled button. [UI thread]

#include <QPixmap>

#include <cstdint>

namespace widgets {

inline constexpr std::uint16_t kZoomOutPicture = 5019;
inline constexpr std::uint16_t kZoomInPicture = 2005;
inline constexpr std::uint16_t kZoomOutDisabledPicture = 6009;
inline constexpr std::uint16_t kZoomInDisabledPicture = 6008;

/// The picture `id`; null for an id that is none of the four.
QPixmap ZoomPicture(std::uint16_t id);

} // namespace widgets
