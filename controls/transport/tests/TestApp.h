#pragma once
// Helpers of the widget tests, which share the one offscreen application of their main.

#include "shared/pictures/CPngImage.h"

#include <QImage>

namespace transporttest {

/// A picture of `width` x `height` made of horizontal bands of the colours given, top to bottom.
QImage Bands(int width, int height, std::initializer_list<QColor> colours);

/// `image` as a CPngImage.
bool Hold(pictures::CPngImage& picture, const QImage& image);

} // namespace transporttest
