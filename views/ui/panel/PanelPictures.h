#pragma once
// The pictures of the current-track panel, painted in code from the panel's cell places and
// found by their resource ids: 13017 the ground of the MIDI layout, 13018 that of the audio
// layout (each 121 pixels wide: a caption over every cell, a dark field behind each value, the
// raised arrow of every drop-down cell and the unlit faces of the three switches), 13019 the
// pressed arrow shown while a cell's list is open. [UI thread]

#include <QImage>

#include <cstdint>

namespace views {

inline constexpr std::uint16_t kMidiPanelPicture = 13017;
inline constexpr std::uint16_t kAudioPanelPicture = 13018;
inline constexpr std::uint16_t kPressedArrowPicture = 13019;
/// The width of both grounds, the panel's own width.
inline constexpr int kPanelPictureWidth = 121;

/// The picture `id`; null for an id that is none of the three.
const QImage& PanelPicture(std::uint16_t id);

} // namespace views
