/*
 * Stores enumerated fonts in the order they were added and searches them front to back, so an
 * earlier entry wins over a later match.
 */
#include "plugins/lyrics/CFontCandidateList.h"

#include <new>

namespace lyrics {

namespace {

bool FaceBegins(const LogFont& font, std::string_view prefix) {
  // substr stops at the end of a shorter face, so "Ari" does not match the prefix "Arial", while
  // "Arial Black" does. Case counts.
  return std::string_view(font.faceName).substr(0, prefix.size()) == prefix;
}

} // namespace

bool CFontCandidateList::AddFont(const LogFont& font, std::uint32_t fontType) {
  try {
    m_fonts.push_back({fontType, font});
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

std::optional<LogFont> CFontCandidateList::FindTrueType(std::uint8_t charSet,
                                                        const std::string_view* facePrefix) const {
  for (const FONTCANDIDATE& c : m_fonts)
    if (c.fontType == kTrueTypeFontType && c.font.charSet == charSet &&
        (!facePrefix || FaceBegins(c.font, *facePrefix)))
      return c.font;
  return std::nullopt;
}

std::optional<LogFont> CFontCandidateList::FindAnyType(std::string_view facePrefix) const {
  for (const FONTCANDIDATE& c : m_fonts)
    if (FaceBegins(c.font, facePrefix)) return c.font;
  return std::nullopt;
}

void CFontCandidateList::RemoveAt(std::size_t index) {
  // An index past the end is ignored; a removal moves later entries down by one.
  if (index < m_fonts.size()) m_fonts.erase(m_fonts.begin() + static_cast<std::ptrdiff_t>(index));
}

} // namespace lyrics
