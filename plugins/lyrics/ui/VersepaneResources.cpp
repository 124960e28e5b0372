/*
 * Looks up strings and pictures by number; an unknown string comes back empty and a missing
 * picture null, which RequiredPicture turns into an exception.
 */
#include "plugins/lyrics/ui/VersepaneResources.h"

#include "shared/pictures/CPngImage.h"

#include <QFile>

#include <array>
#include <stdexcept>
#include <string>
#include <utility>

namespace lyrics {

namespace {

// The font's height, weight and character set are held as text too, so a resource library can
// replace them like any other string.
constexpr std::array<std::pair<UINT, const char*>, 11> kStrings = {{
    {kStringPanelFontHeight, "16"},
    {kStringPanelFontWeight, "700"},
    {kStringPanelFontCharSet, "0"},
    {kStringPanelFontFace, "Arial"},
    {kStringNoData, "No Lyrics Data to display."},
    {kStringHelpFile, "ZolmLyric.chm"},
    {kMenuPopup, "Text Size (&X)"},
    {kCommandTextLarge, "Large (&L)"},
    {kCommandTextMedium, "Medium (&M)"},
    {kCommandTextSmall, "Small (&S)"},
    {kCommandGuitarView, "Guitar View (&G)"},
}};

} // namespace

QString VersepaneString(UINT id) {
  // A resource library may replace any string ("STRING/<id>", UTF-8).
  const QString library = QStringLiteral(":/%1Res/STRING/%2").arg(kVersepaneModule).arg(id);
  // An entry that opens wins even when it is empty; the table is searched only if opening fails.
  // Id 4100 is tried as ":/VersepaneRes/STRING/4100" first.
  if (QFile file(library); file.open(QIODevice::ReadOnly)) return QString::fromUtf8(file.readAll());
  for (const auto& [key, text] : kStrings) {
    if (key == id && text) return QString::fromUtf8(text);
  }
  return {};
}

QImage VersepanePicture(UINT id) {
  pictures::CPngImage picture;
  if (!picture.LoadFromResource(kVersepaneModule, id, pictures::kPngResourceType)) return {};
  return picture.Image();
}

QImage RequiredPicture(UINT id) {
  QImage picture = VersepanePicture(id);
  if (picture.isNull()) throw std::runtime_error("missing picture " + std::to_string(id));
  return picture;
}

} // namespace lyrics
