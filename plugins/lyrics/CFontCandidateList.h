#pragma once
// CFontCandidateList: the fonts the font enumeration found, searched by character set and face.

#include "plugins/lyrics/ITextMeasure.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace lyrics {

/// One enumerated font.
struct FONTCANDIDATE {
  std::uint32_t fontType = 0;  ///< as enumeration reports it; kTrueTypeFontType for TrueType
  LogFont font;
};

class CFontCandidateList {
 public:
  /// Appends a copy. False when memory runs out. [UI thread]
  bool AddFont(const LogFont& font, std::uint32_t fontType);
  /// The first TrueType entry of `charSet` whose face begins with `facePrefix` (any face when
  /// null). [UI thread]
  std::optional<LogFont> FindTrueType(std::uint8_t charSet, const std::string_view* facePrefix) const;
  /// The first entry of any type whose face begins with `facePrefix`.
  std::optional<LogFont> FindAnyType(std::string_view facePrefix) const;

  void RemoveAt(std::size_t index);
  void RemoveAll() { m_fonts.clear(); }
  const FONTCANDIDATE* GetAt(std::size_t index) const {
    return index < m_fonts.size() ? &m_fonts[index] : nullptr;
  }
  std::size_t GetCount() const { return m_fonts.size(); }

 private:
  std::vector<FONTCANDIDATE> m_fonts;
};

} // namespace lyrics
