/*
 * Gives the panel its font, strings and pictures from the module's resources. The free functions
 * reach the application through BandkitApp and fall back to defaults or empty values when it is
 * null, so callers need no check of their own.
 */
#include "plugins/arranger/module/CBandkitApp.h"

#include "plugins/arranger/module/BandkitIds.h"

#include <array>
#include <string_view>
#include <utility>

namespace arranger {

namespace {

constexpr std::size_t kMaxFaceBytes = 31;

} // namespace

std::uint8_t CharsetFromName(const std::string& name) {
  static constexpr std::array<std::pair<std::string_view, std::uint8_t>, 18> kCharsets{{
      {"DEFAULT_CHARSET", 1},      {"SYMBOL_CHARSET", 2},     {"SHIFTJIS_CHARSET", 128},
      {"HANGUL_CHARSET", 129},     {"GB2312_CHARSET", 134},   {"CHINESEBIG5_CHARSET", 136},
      {"JOHAB_CHARSET", 130},      {"HEBREW_CHARSET", 177},   {"ARABIC_CHARSET", 178},
      {"GREEK_CHARSET", 161},      {"TURKISH_CHARSET", 162},  {"VIETNAMESE_CHARSET", 163},
      {"THAI_CHARSET", 222},       {"EASTEUROPE_CHARSET", 238}, {"RUSSIAN_CHARSET", 204},
      {"MAC_CHARSET", 77},         {"BALTIC_CHARSET", 186},   {"OEM_CHARSET", 255},
  }};
  // The match is exact and case-sensitive. ANSI_CHARSET is not in the table and gets its value 0
  // from the fallback.
  for (const auto& [text, value] : kCharsets)
    if (name == text) return value;
  return 0;
}

CBandkitApp::CBandkitApp() : CPluginModuleApp(kBandkitModule) {}

std::string CBandkitApp::GetResourceModuleName() { return kBandkitResourceLibrary; }

// Sets only character set and face; height, weight and quality keep the UiFontSpec defaults.
UiFontSpec CBandkitApp::BuildUIFont() const {
  UiFontSpec font;
  font.charset = CharsetFromName(LoadString(kUiCharsetString).toStdString());
  font.face = LoadString(kUiFontFaceString).toStdString().substr(0, kMaxFaceBytes);
  return font;
}

// The cast gives null both without an application and for one of another class.
CBandkitApp* BandkitApp() { return dynamic_cast<CBandkitApp*>(pluginsdk::ModuleApp()); }

QFont ToQFont(const UiFontSpec& font) {
  QFont qtFont(QString::fromStdString(font.face));
  // The sign of the height is dropped, so -10 becomes 10 pixels. The character set is not passed
  // on to Qt.
  qtFont.setPixelSize(font.height < 0 ? -font.height : font.height);
  qtFont.setWeight(static_cast<QFont::Weight>(font.weight));
  if (font.quality == 3) qtFont.setStyleStrategy(QFont::NoAntialias);
  return qtFont;
}

QFont UiFont(bool bold) {
  const CBandkitApp* app = BandkitApp();
  UiFontSpec font = app ? app->BuildUIFont() : UiFontSpec{};
  // Bold is set before the conversion, since ToQFont copies the weight into the result.
  if (bold) font.weight = 700;
  return ToQFont(font);
}

QString BandkitString(unsigned id) {
  const CBandkitApp* app = BandkitApp();
  return app ? app->LoadString(id) : QString();
}

QImage BandkitPicture(unsigned id) {
  const CBandkitApp* app = BandkitApp();
  return app ? app->LoadPicture(id) : QImage();
}

} // namespace arranger
