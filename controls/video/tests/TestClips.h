#pragma once
// The clips of the video control's tests, made by ffmpeg, and the colours of their halves.

#include <QColor>

#include <string>

namespace video::testing {

/// A 4 s 64 x 48 MPEG-4 clip at 25 frames a second, left half red, right half blue; empty
/// when ffmpeg cannot make it. Made once a process.
const std::string& RedBlueClip();
/// 2 s of a tone with no picture; empty when ffmpeg cannot make it. Made once a process.
const std::string& SoundOnly();

inline bool IsRed(QColor c) { return c.red() > 180 && c.blue() < 90 && c.green() < 90; }
inline bool IsBlue(QColor c) { return c.blue() > 180 && c.red() < 90 && c.green() < 90; }

} // namespace video::testing
