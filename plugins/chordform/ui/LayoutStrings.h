#pragma once
// The layout strings of the chord-form window: decimal numbers separated by commas, read as
// points and sizes, colours, fonts, number lists and point lists. A string that holds fewer
// values than its rule reads, or a value that is not a number, fails the read (no value is
// made up). [any thread]

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace chordform {

/// Ids of the layout strings and other texts of the module's string table.
namespace layout {
inline constexpr int kCapoUp = 1, kCapoDown = 2, kPlayUp = 3, kPlayDown = 4, kHighSwitch = 5;
inline constexpr int kKeyField = 6, kCapoField = 7, kPlayField = 8, kChordName = 9;
inline constexpr int kNowBoard = 10, kNextBoard = 11, kNowFret = 12, kNextFret = 13;
inline constexpr int kNutOffset = 16, kCapoOffset = 17, kMarkOrigin = 18, kDotOrigin = 19;
inline constexpr int kRowOffsets = 24, kStringOffsets = 25, kBarreFactors = 26;
inline constexpr int kKeyFieldSize = 32, kCapoFieldSize = 33, kPlayFieldSize = 34;
inline constexpr int kChordNameSize = 35, kBoardSize = 36, kFretSize = 37, kDotSize = 38;
inline constexpr int kBackgroundColour = 48, kFieldColourA = 49, kFieldColourB = 50;
inline constexpr int kFieldColourC = 51, kChordNameColour = 52, kFretColour = 53;
inline constexpr int kFingerColour = 54, kDotColour = 55;
inline constexpr int kFieldFont = 56, kChordNameFont = 57, kFretFont = 58, kFingerFont = 59;
inline constexpr int kRepeatIntervals = 64;
inline constexpr int kHelpFile = 72, kSongFormsMenuItem = 73;
} // namespace layout

struct LayoutPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const LayoutPoint&, const LayoutPoint&) = default;
};

/// A colour as its three bytes.
struct LayoutColour {
  int red = 0, green = 0, blue = 0;
  friend bool operator==(const LayoutColour&, const LayoutColour&) = default;
};

/// A font: face name, height (negative: character height in pixels), weight, character set.
struct LayoutFont {
  std::string face;
  int height = 0;
  int weight = 0;
  int charset = 0;
  friend bool operator==(const LayoutFont&, const LayoutFont&) = default;
};

/// "x,y": the leading number and the one after the first comma.
std::optional<LayoutPoint> ParsePoint(std::string_view text);
/// "r,g,b": each number taken as its low byte.
std::optional<LayoutColour> ParseColour(std::string_view text);
/// "face,height,weight,charset": the character set is its low byte.
std::optional<LayoutFont> ParseFont(std::string_view text);
/// Every number of the string, in order; at least one.
std::optional<std::vector<int>> ParseNumbers(std::string_view text);
/// Exactly the first `count` x,y pairs of the string.
std::optional<std::vector<LayoutPoint>> ParsePoints(std::string_view text, std::size_t count);

} // namespace chordform
