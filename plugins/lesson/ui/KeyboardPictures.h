#pragma once
// Paints the on-screen keyboard's pictures for the build-time painter: per keyboard size the
// unlit keyboard and every key picture, as PNG files <folder>/PNG/<id>.

#include <QString>

namespace lesson {

/// False when a picture could not be written.
bool PaintKeyboardPictures(const QString& folder);

} // namespace lesson
