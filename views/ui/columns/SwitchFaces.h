#pragma once
// The "on" faces of the switch columns and the panel's switch button pictures: 13020 record,
// 13022 solo, 13023 mute, each 26 x 15 pixels, painted in code. [UI thread]

#include "views/model/columns/SwitchLogic.h"

#include <QImage>
#include <QRect>

#include <cstdint>

class QPainter;

namespace views {

inline constexpr std::uint16_t kRecButtonPicture = 13020;
inline constexpr std::uint16_t kSoloButtonPicture = 13022;
inline constexpr std::uint16_t kMuteButtonPicture = 13023;
inline constexpr int kSwitchButtonWidth = 26;
inline constexpr int kSwitchButtonHeight = 15;

/// The letter colour of an unlit switch and of the mute face.
inline const QColor kSwitchLetter{81, 86, 102};

/// Fills `box` (right and bottom included) with the switch's face: fill, 3-D frame and letter.
void DrawSwitchFace(QPainter& painter, const QRect& box, TrackSwitch which);

/// The button picture of a switch and its id.
std::uint16_t SwitchButtonPictureId(TrackSwitch which);
const QImage& SwitchButtonPicture(TrackSwitch which);

} // namespace views
