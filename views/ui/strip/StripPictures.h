#pragma once
// The pictures of the parameter view's strips, painted in code and found by their resource
// ids: 13021 the 25 x 22 cell ground (the header cells and every row cell), 13029 the ground
// of the current track's cell, 13030 the 17 x 16 folder icon (transparent around it). The
// grounds are tiled over cells of any size. [UI thread]

#include <QImage>

#include <cstdint>

namespace views {

inline constexpr std::uint16_t kCellPicture = 13021;
inline constexpr std::uint16_t kCurrentCellPicture = 13029;
inline constexpr std::uint16_t kFolderPicture = 13030;

/// The picture `id`; null for an id that is none of the three.
const QImage& StripPicture(std::uint16_t id);

} // namespace views
