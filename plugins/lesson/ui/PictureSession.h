#pragma once
// Holds the module's drawing session open while an object with pictures lives; declare it
// before the pictures, so that it closes after they are released. [UI thread]

#include "shared/pictures/GdiPlusSession.h"

namespace lesson {

struct PictureSession {
  PictureSession() { pictures::StartGdiPlus(); }
  ~PictureSession() { pictures::StopGdiPlus(); }
  PictureSession(const PictureSession&) = delete;
  PictureSession& operator=(const PictureSession&) = delete;
};

} // namespace lesson
