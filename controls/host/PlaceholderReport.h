#pragma once
// The reports that the script injected into a page sends about the controls' placeholders:
// a declaration when a control's <object> is replaced (its key, class, size and parameters)
// and the boxes of the placeholders whenever the layout moves them. Both come from page
// script, so every field is checked and bounded; a report that breaks a rule is refused whole.
// [any thread]

#include "controls/host/ParameterBag.h"
#include "platform/com/Guid.h"

#include <string>
#include <string_view>
#include <vector>

namespace pagehost {

/// Limits of a report; anything beyond them refuses the report.
inline constexpr std::size_t kMaxReportBytes = 1 << 20;
inline constexpr std::size_t kMaxKeyLength = 64;
inline constexpr std::size_t kMaxParameters = 256;
inline constexpr std::size_t kMaxParameterNameBytes = 256;
inline constexpr std::size_t kMaxParameterValueBytes = 65536;
inline constexpr std::size_t kMaxBoxes = 1024;
/// The largest distance or size of a box, in CSS pixels.
inline constexpr double kMaxCoordinate = 1e6;

/// One control's <object>, as its placeholder replaced it.
struct PlaceholderDeclaration {
  std::string key;                     ///< the placeholder's key: letters, digits, '-', '_'
  CLSID classId{};                     ///< from classid="clsid:8-4-4-4-12"
  std::vector<PageParameter> parameters;  ///< the <param>s in page order
};

/// Where one placeholder is, in CSS pixels of the viewport.
struct PlaceholderBox {
  std::string key;
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

/// Whether `text` is a placeholder key: 1 to kMaxKeyLength letters, digits, '-' or '_'.
bool IsPlaceholderKey(std::string_view text);

/// Parses {"key": "...", "classid": "clsid:...", "params": [["name", "value"], ...]}.
/// False with `error` set (and `out` untouched) for anything else.
bool ParseDeclaration(std::string_view json, PlaceholderDeclaration& out, std::string& error);

/// Parses [{"key": "...", "x": n, "y": n, "width": n, "height": n}, ...]. False with `error`
/// set (and `out` untouched) for anything else.
bool ParseBoxes(std::string_view json, std::vector<PlaceholderBox>& out, std::string& error);

} // namespace pagehost
