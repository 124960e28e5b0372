#pragma once
// CBandkitApp: the arranger module's application. It registers the resource library
// "BandkitRes.rcc" beside the module (pictures and the string table) and describes the
// panel's user-interface font from two strings of that table. [UI thread]

#include "pluginsdk/CPluginModuleApp.h"

#include <QFont>

#include <cstdint>
#include <string>

namespace arranger {

/// String ids the module itself reads from its resources.
inline constexpr unsigned kHelpFileString = 64519;   ///< the help file name
inline constexpr unsigned kUiFontFaceString = 64552; ///< the face of the interface font
inline constexpr unsigned kUiCharsetString = 64553;  ///< the name of its character set

/// The description of the interface font, in the terms the resources state it.
struct UiFontSpec {
  int height = -10;          ///< pixels; negative: the character height without leading
  int weight = 400;
  std::uint8_t charset = 0;  ///< the character set's number (0: the default code page)
  int quality = 3;           ///< 3: drawn without anti-aliasing
  std::string face;          ///< at most 31 bytes
};

/// The number of a character-set name ("RUSSIAN_CHARSET" gives 204); 0 for any other text.
std::uint8_t CharsetFromName(const std::string& name);

class CBandkitApp final : public pluginsdk::CPluginModuleApp {
 public:
  CBandkitApp();
  std::string GetResourceModuleName() override;
  /// The folder of the module file, ending with "/".
  std::string GetModuleFolder() const { return ModuleFolder() + "/"; }
  /// The interface font: face and character set from the string table, 10 pixels, normal
  /// weight, not anti-aliased.
  UiFontSpec BuildUIFont() const;
};

/// This module's application, or null when the module has none (a test without one).
CBandkitApp* BandkitApp();

/// `font` as a Qt font of the same pixel height, weight and anti-aliasing.
QFont ToQFont(const UiFontSpec& font);
/// The module's interface font; a default font of the described size without an application.
QFont UiFont(bool bold = false);
/// String `id` of the module's table; empty without an application or string.
QString BandkitString(unsigned id);
/// Picture `id` of the module's resources; null without an application or picture.
QImage BandkitPicture(unsigned id);

} // namespace arranger
