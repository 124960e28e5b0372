#pragma once
// The lyrics plug-in's look, read from values under its key in the plug-in registry (filled in
// by an installer or an administrator): colours, fonts by language, text heights, how long the
// song-information page shows and how far the display runs ahead of the song. Keys are opened
// for reading only, so a user without write access to the machine's settings still gets them;
// every missing or malformed value falls back to its default silently.

#include "platform/com/GdiTypes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lyrics {

/// The plug-in's class identifier and the key of its settings.
inline constexpr const char* kVersepaneClsidText = "{D2085ACF-0B42-45A8-A8BB-29810A1E1A47}";
inline constexpr const char* kVersepaneSettingsKey =
    "Software\\Corvane\\Zolm\\Plugins\\{D2085ACF-0B42-45A8-A8BB-29810A1E1A47}";

/// The ten colours, in the order ReadColors fills them.
enum ColourIndex {
  kColourBackground, kColourMale, kColourFemale, kColourSolo, kColourChorus, kColourMixed,
  kColourSpoken, kColourNonLyric, kColourChord, kColourWipe, kColourCount
};

using ColourTable = std::array<COLORREF, kColourCount>;

/// The default colours.
ColourTable DefaultColours();

/// Text heights of one language and text size (pixels).
struct FontSizes {
  int lyric = 0;
  int ruby = 0;
  int chord = 0;
};

/// "r,g,b" as a colour (each number's low byte; text after a third "," ignored); nothing for
/// a text without two "," after at least one character. [any thread]
std::optional<COLORREF> ParseColour(std::string_view text);

/// InstMode: 0 lyrics only, 1 guitar view (default 0). [any thread]
DWORD ReadInstMode();
/// Fills `colours` from Color\<name>, keeping each default that does not parse. [any thread]
void ReadColors(ColourTable& colours);
/// The colour value `name` under Color; false when missing or not a colour.
bool ReadColor(std::string_view name, COLORREF& colour);
/// The registry font of `language` ("L1" and "JP" exactly under FontTable; any other name
/// directly under the plug-in key): true only with a CharSet other than -1 and a FontName.
bool ReadFontTable(std::string_view language, int& charSet, std::string& faceName);
/// SongInfo in milliseconds: 0 never, 0xFFFFFFFF always (default 0).
DWORD ReadSongInfoTime();
/// The heights for code page 1252 (ruby 0) or 932 and text size 0..2, each defaulting to the
/// built-in table; any other code page leaves `sizes` unchanged. [any thread]
void ReadFontSizes(int codePage, int textSize, FontSizes& sizes);
/// The built-in heights of code page 1252 or 932 (the 1252 ones for any other) and a text
/// size 0..2 (1 for any other).
FontSizes DefaultFontSizes(int codePage, int textSize);
/// DisplayOffset in milliseconds, unsigned (default 200).
DWORD ReadDisplayOffset();

} // namespace lyrics
