/*
 * Reads display settings from the registry under HKEY_LOCAL_MACHINE and supplies built-in values
 * for what is missing. Numbers fall back one by one, while colours and font table entries report
 * failure and leave the caller's values unchanged. Callers therefore fill in defaults before
 * reading colours.
 */
#include "plugins/lyrics/DisplaySettings.h"

#include "plugins/lyrics/CodePageText.h"
#include "plugins/lyrics/RegistryValues.h"

#include <charconv>

namespace lyrics {

namespace {

std::string Key(std::string_view subkey) {
  std::string key = kVersepaneSettingsKey;
  if (!subkey.empty()) key.append("\\").append(subkey);
  return key;
}

DWORD ReadNumber(std::string_view subkey, std::string_view name, DWORD fallback) {
  return ReadRegDword(HKEY_LOCAL_MACHINE, Key(subkey), name, fallback);
}

std::string ReadText(std::string_view subkey, std::string_view name) {
  return ReadRegString(HKEY_LOCAL_MACHINE, Key(subkey), name);
}

// The low byte of the decimal number that `text` begins with (0 for none).
BYTE LowByte(std::string_view text) {
  // Stays 0 when no digits lead the text or the number does not fit a long. Leading blanks are not
  // skipped, and only the low byte counts: "300" gives 44.
  long value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return static_cast<BYTE>(value);
}

// The order is that of the entries in DefaultColours, as ReadColors pairs names and colours by
// index: "Chord" at 8 belongs to RGB(153, 51, 153).
constexpr const char* kColourNames[kColourCount] = {"BkGrnd", "Male",     "Female", "Solo",  "Chorus",
                                                    "Mixed",  "Spoken",   "NonLyric", "Chord", "Wipe"};

} // namespace

ColourTable DefaultColours() {
  return {RGB(255, 255, 255), RGB(51, 153, 204),  RGB(204, 102, 153), RGB(0, 0, 255),
          RGB(102, 153, 102), RGB(204, 0, 255),   RGB(102, 102, 102), RGB(93, 93, 171),
          RGB(153, 51, 153),  RGB(204, 204, 204)};
}

// Needs two commas and a nonempty first part; an empty later part counts as 0, so "10,,30" gives
// (10, 0, 30). Anything from a third comma on is ignored.
std::optional<COLORREF> ParseColour(std::string_view text) {
  const std::size_t first = text.find(',');
  if (first == std::string_view::npos || first == 0) return std::nullopt;
  const std::size_t second = text.find(',', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const std::size_t third = text.find(',', second + 1);
  return RGB(LowByte(text.substr(0, first)), LowByte(text.substr(first + 1, second - first - 1)),
             LowByte(text.substr(second + 1, third == text.npos ? text.npos : third - second - 1)));
}

DWORD ReadInstMode() { return ReadNumber("InstMode", "InstMode", 0); }

bool ReadColor(std::string_view name, COLORREF& colour) {
  const std::optional<COLORREF> parsed = ParseColour(ReadText("Color", name));
  if (!parsed) return false;
  colour = *parsed;
  return true;
}

void ReadColors(ColourTable& colours) {
  for (int i = 0; i < kColourCount; ++i) ReadColor(kColourNames[i], colours[i]);
}

// Languages other than L1 and JP read from the settings key itself. Both outputs are assigned
// together, and only when both values exist.
bool ReadFontTable(std::string_view language, int& charSet, std::string& faceName) {
  const std::string subkey =
      language == "L1" || language == "JP" ? "FontTable\\" + std::string(language) : std::string();
  // The fallback becomes -1 and stands for a missing value, so a stored character set of 0 still
  // counts.
  const auto set = static_cast<int>(ReadNumber(subkey, "CharSet", 0xFFFFFFFF));
  const std::string face = ReadText(subkey, "FontName");
  if (set == -1 || face.empty()) return false;
  charSet = set;
  faceName = face;
  return true;
}

DWORD ReadSongInfoTime() { return ReadNumber("SongInfo", "SongInfo", 0); }

FontSizes DefaultFontSizes(int codePage, int textSize) {
  static constexpr FontSizes kWestern[3] = {{20, 0, 17}, {16, 0, 12}, {12, 0, 11}};
  static constexpr FontSizes kJapanese[3] = {{30, 14, 18}, {20, 12, 14}, {12, 10, 12}};
  const int size = textSize >= 0 && textSize <= 2 ? textSize : 1;
  return codePage == kCodePageJapanese ? kJapanese[size] : kWestern[size];
}

// An unknown code page leaves `sizes` as it was, whereas DefaultFontSizes would give the Western
// row. Code page 932 with size 0 reads FontSize\JP\L and falls back to 30, 14 and 18, each value
// separately. Western text has a ruby size of 0 whatever the registry holds.
void ReadFontSizes(int codePage, int textSize, FontSizes& sizes) {
  if (codePage != kCodePageWestern && codePage != kCodePageJapanese) return;
  static constexpr const char* kSizeKeys[3] = {"L", "M", "S"};
  const int size = textSize >= 0 && textSize <= 2 ? textSize : 1;
  const bool japanese = codePage == kCodePageJapanese;
  const std::string subkey = std::string("FontSize\\") + (japanese ? "JP\\" : "L1\\") + kSizeKeys[size];
  const FontSizes fallback = DefaultFontSizes(codePage, size);
  sizes.lyric = static_cast<int>(ReadNumber(subkey, "Lyric", static_cast<DWORD>(fallback.lyric)));
  sizes.ruby = japanese ? static_cast<int>(ReadNumber(subkey, "Ruby", static_cast<DWORD>(fallback.ruby))) : 0;
  sizes.chord = static_cast<int>(ReadNumber(subkey, "Chord", static_cast<DWORD>(fallback.chord)));
}

// In milliseconds, as GetDisplayTime multiplies it by 10000 to get reference time.
DWORD ReadDisplayOffset() { return ReadNumber("DisplayOffset", "DisplayOffset", 200); }

} // namespace lyrics
