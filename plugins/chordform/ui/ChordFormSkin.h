#pragma once
// ChordFormSkin: the pictures, fonts, colours, repeat intervals and fretboard style of the
// chord-form window, built once per module from its layout strings and pictures and shared by
// every window of every open chord-form page. The page frame holds a reference for its life;
// the windows borrow the skin. [UI thread]

#include "plugins/chordform/ui/LayoutStrings.h"
#include "shared/pictures/CPngImage.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QSize>

#include <array>
#include <vector>

namespace chordform {

/// Picture ids of the module.
namespace picture {
inline constexpr UINT kWindow = 80;
inline constexpr UINT kUpArrow = 81;    ///< 81..83 normal, pressed, disabled
inline constexpr UINT kDownArrow = 84;  ///< 84..86
inline constexpr UINT kHighSwitch = 87; ///< 87..89
inline constexpr UINT kLowSwitch = 90;  ///< 90..92
inline constexpr UINT kNut = 93;
inline constexpr UINT kCapoBar = 94;
inline constexpr UINT kNotPlayed = 95;
} // namespace picture

/// The three pictures of a button state set: normal, pressed, disabled.
using PictureSet = std::array<pictures::CPngImage, 3>;

/// How a fretboard diagram is drawn.
struct BoardStyle {
  QPoint barreFactors;  ///< fx, fy
  QImage nut;           ///< opaque
  QImage capoBar;       ///< opaque
  pictures::CPngImage notPlayedMark;
  QPoint nutOffset, capoOffset, markOrigin, dotOrigin;
  std::array<QPoint, 4> rowOffsets;
  std::array<QPoint, 6> stringOffsets;  ///< string 1 first
  QSize dotSize;
  QFont fingerFont;
  QColor fingerColour;
  QColor dotColour;

  /// The centre of string `string` (0..5) on fret row `row` (0..3), board coordinates.
  QPoint DotCentre(int string, int row) const {
    return dotOrigin + rowOffsets[row] + stringOffsets[string];
  }
};

struct ChordFormSkin {
  QImage background;  ///< picture 80, opaque
  QColor backgroundColour;
  PictureSet upArrow, downArrow;
  std::array<pictures::CPngImage, 6> switchPictures;  ///< High set, then Low set
  std::vector<int> intervalsMs;
  QFont fieldFont;
  QColor fieldColourA, fieldColourB, fieldColourC;
  QFont chordNameFont;
  QColor chordNameColour;
  QFont fretFont;
  QColor fretColour;
  BoardStyle board;
};

/// Adds a reference to the module's skin, creating and loading it on first use; false (and no
/// skin) when the drawing session does not start or any string, picture or font is missing or
/// incomplete.
bool AcquireSkin();
/// Drops a reference; the last one destroys the skin.
void ReleaseSkin();
/// The current count; 0 means there is no usable skin.
int SkinCount();
/// The skin, or null when none.
const ChordFormSkin* Skin();

/// A QFont from a layout font: the face (fontconfig picks a stand-in where it is missing),
/// a negative height as pixels, a positive one as points, the weight on the 1..1000 scale.
QFont MakeFont(const LayoutFont& font);
/// The opaque picture of `image` (transparent pixels black).
QImage OpaqueImage(const QImage& image);

/// Layout string `id` of the module's string table (its resource library first), or nullopt
/// when there is none.
std::optional<std::string> LayoutText(int id);
/// A point or size layout string as a QPoint, or nullopt.
std::optional<QPoint> ReadLayoutPoint(int id);

} // namespace chordform
