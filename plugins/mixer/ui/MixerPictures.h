#pragma once
// The mixer module's pictures: their numbers and the loader that reads them from the module's
// resource library, else from its own bundle. [UI thread]

#include "shared/pictures/CPngImage.h"

namespace mixerui {

/// The module's name: pictures come from ":/FadeboardRes" or ":/Fadeboard".
inline constexpr const char* kMixerModule = "Fadeboard";

inline constexpr UINT kPictureStereoMeter = 3026;
inline constexpr UINT kPictureInputMonitor = 4015;
inline constexpr UINT kPictureMonoMeter = 4016;
inline constexpr UINT kPictureMute = 4018;
inline constexpr UINT kPictureRecord = 4019;
inline constexpr UINT kPictureSolo = 4021;
inline constexpr UINT kPictureFaderOverlay = 4022;
inline constexpr UINT kPictureFaderKnob = 4023;
inline constexpr UINT kPictureMasterKnob = 4024;
inline constexpr UINT kPictureMasterOverlay = 4025;
inline constexpr UINT kPictureThru = 4027;

/// Loads picture `id` of type "PNG" into `picture`; FALSE (and `picture` empty) when missing.
BOOL LoadMixerPicture(pictures::CPngImage& picture, UINT id);

} // namespace mixerui
