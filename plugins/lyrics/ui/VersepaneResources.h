#pragma once
// The lyrics module's resources: the name its pictures are looked up under, its string table
// and the ids of its menu and commands. [UI thread]

#include "platform/com/WinTypes.h"
#include "shared/pictures/GdiPlusSession.h"

#include <QImage>
#include <QString>

namespace lyrics {

/// The module's name: pictures come from ":/VersepaneRes" (the resource library) or
/// ":/Versepane" (the module's own bundle).
inline constexpr const char* kVersepaneModule = "Versepane";

/// Strings of the module's table.
inline constexpr UINT kStringNoData = 4100;
inline constexpr UINT kStringHelpFile = 4101;
inline constexpr UINT kStringPanelFontHeight = 4003;
inline constexpr UINT kStringPanelFontWeight = 4004;
inline constexpr UINT kStringPanelFontCharSet = 4005;
inline constexpr UINT kStringPanelFontFace = 4006;

/// The popup menu and its commands.
inline constexpr UINT kMenuPopup = 3010;
inline constexpr UINT kCommandTextLarge = 32770;
inline constexpr UINT kCommandTextMedium = 32771;
inline constexpr UINT kCommandTextSmall = 32772;
inline constexpr UINT kCommandGuitarView = 32773;

/// Keeps the picture layer's session open while a window that holds pictures lives; declare
/// it before the pictures so that it opens first and closes last.
class PictureSession {
 public:
  PictureSession() { pictures::StartGdiPlus(); }
  ~PictureSession() { pictures::StopGdiPlus(); }
  PictureSession(const PictureSession&) = delete;
  PictureSession& operator=(const PictureSession&) = delete;
};

/// String `id` of the module's table ("" for an unknown id): the resource library's text when
/// it holds one, else the built-in one.
QString VersepaneString(UINT id);

/// Picture `id` of type "PNG": the resource library's, else the module's own; null when
/// neither has it.
QImage VersepanePicture(UINT id);

/// VersepanePicture, throwing std::runtime_error when the picture is missing: windows that
/// cannot show without it fail their creation.
QImage RequiredPicture(UINT id);

} // namespace lyrics
