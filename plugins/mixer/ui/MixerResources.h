#pragma once
// The mixer module's pictures and strings: their numbers and the loaders that read them from
// the module's resource library, else from its own bundle. [UI thread]

#include "shared/pictures/CPngImage.h"

#include <QString>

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

inline constexpr UINT kPictureGuideStrip = 4014;
inline constexpr UINT kPictureRecordingStrip = 4011;
inline constexpr UINT kPictureMasterStrip = 4017;
inline constexpr UINT kPictureMasterStripHardware = 4026;
inline constexpr UINT kPictureHeader = 4013;
inline constexpr UINT kPictureFooter = 4012;
inline constexpr UINT kPictureCompactEnd = 4003;
inline constexpr UINT kPictureCompactTile = 4004;
inline constexpr UINT kPictureCompactPart = 4007;
inline constexpr UINT kPictureCompactAudio = 4008;
inline constexpr UINT kPictureMyRecording = 3028;
inline constexpr UINT kPictureSetup = 4020;
inline constexpr UINT kPictureScrollLeft = 3023;
inline constexpr UINT kPictureScrollRight = 3025;

inline constexpr UINT kStringTipRecordingOn = 4101;
inline constexpr UINT kStringTipRecordingOff = 4102;
inline constexpr UINT kStringTipSetup = 4103;
inline constexpr UINT kStringTipMute = 4106;
inline constexpr UINT kStringTipSolo = 4107;
inline constexpr UINT kStringTipInputMonitor = 4109;
inline constexpr UINT kStringTipMidiRecording = 4112;
inline constexpr UINT kStringTipAudioRecording = 4113;
inline constexpr UINT kStringMax = 4114;
inline constexpr UINT kStringMin = 4115;
inline constexpr UINT kStringThruOn = 4117;
inline constexpr UINT kStringThruOff = 4118;
inline constexpr UINT kStringCompactCaptionOffset = 4201;
inline constexpr UINT kStringFontFace = 4202;
inline constexpr UINT kStringLabelOffset = 4203;
inline constexpr UINT kStringHelpFile = 4204;
inline constexpr UINT kStringMasterName = 5001;
inline constexpr UINT kStringBackingName = 5002;
inline constexpr UINT kStringMelodyMark = 5003;
inline constexpr UINT kStringRightMark = 5004;
inline constexpr UINT kStringLeftMark = 5005;
inline constexpr UINT kStringBackingTipSuffix = 5006;
inline constexpr UINT kStringVoiceTipSuffix = 5008;
inline constexpr UINT kStringMetronome = 57345;
inline constexpr UINT kStringMyRecording = 57346;
inline constexpr UINT kStringPartMuteTip = 57347;

/// String `id` of the module's table; empty when there is none.
QString MixerString(UINT id);
/// String `id` read as a decimal number; 0 when missing or not a number.
int MixerNumber(UINT id);

/// Loads picture `id` of type "PNG" into `picture`; FALSE (and `picture` empty) when missing.
BOOL LoadMixerPicture(pictures::CPngImage& picture, UINT id);

} // namespace mixerui
