#pragma once
// The geometry and pictures of the lesson's on-screen keyboard: the three keyboard sizes (61,
// 76 and 88 keys), each key's rectangle, which picture outline and look a key is drawn with,
// and the pictures' resource ids. Plain tables without Qt, shared by the keyboard window and
// the build-time painter of its pictures.

#include <cstdint>

namespace lesson {

/// One keyboard size.
struct KeyRange {
  int keys;           ///< 61, 76 or 88
  int lowest;         ///< lowest note
  int highest;        ///< highest note
  unsigned background;  ///< picture id of the unlit keyboard, 690 x 85
  int octaveWidth;    ///< pixels from one C to the next
  int octaveBase;     ///< the note the pitch-class table's offsets start from
  int whiteWidth;     ///< pixels of a white-key picture (74 high)
  int blackWidth;     ///< pixels of a black-key picture (46 high)
};

inline constexpr int kKeyboardWidth = 690;
inline constexpr int kKeyboardHeight = 85;
inline constexpr int kWhiteKeyHeight = 74;
inline constexpr int kBlackKeyHeight = 46;

/// The size for a key count; any count other than 61 and 76 gives 88 keys.
const KeyRange& RangeFor(int keyCount);
/// The three sizes, 61, 76 and 88 keys.
const KeyRange& RangeAt(int index);
inline constexpr int kRangeCount = 3;

/// A key's rectangle in the window, inclusive pixel coordinates.
struct KeyRect {
  int left;
  int top;
  int right;
  int bottom;
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

/// True for the pitch classes 1, 3, 6, 8 and 10.
bool IsBlackKey(int note);
/// The rectangle of `note`; false when the note lies outside the range.
bool KeyRectOf(const KeyRange& range, int note, KeyRect* rect);
/// The white key left of the white key `note` (note - 1, or - 2 past a black key).
int LeftWhiteNeighbour(int note);
/// The white key right of the white key `note`.
int RightWhiteNeighbour(int note);

/// The shapes of the key pictures.
enum class KeyOutline : std::uint8_t { Lowest, D, E, CF, G, A, B, Highest, Black };
inline constexpr int kOutlineCount = 9;
/// The looks of a key, in the order of the white keys' pictures; a black key has Normal,
/// Pressed, Guide and Correct.
enum class KeyLook : std::uint8_t { Normal, Pressed, PressedShadow, Guide, Correct, CorrectShadow };
inline constexpr int kWhiteLooks = 6;
inline constexpr int kBlackLooks = 4;
/// The key pictures of one size: eight white outlines of six looks and the black one of four.
inline constexpr int kKeyPictureCount = (kOutlineCount - 1) * kWhiteLooks + kBlackLooks;

/// The outline `note` is drawn with (the note lies in the range).
KeyOutline OutlineOf(const KeyRange& range, int note);
/// True when `look` exists for `outline` (black keys have no shadow looks).
bool HasLook(KeyOutline outline, KeyLook look);
/// The slot 0..kKeyPictureCount-1 of a picture among a size's key pictures.
int PictureSlot(KeyOutline outline, KeyLook look);
/// The resource id of a picture of `range`'s size.
unsigned PictureId(const KeyRange& range, KeyOutline outline, KeyLook look);

/// The look of a key: correct or pressed while held (white keys with a shadow when the white
/// key to their left is not held, or when they are the lowest key), else guide when lit, else
/// normal.
KeyLook LookOf(bool black, bool pressed, bool lit, bool leftNeighbourPressed, bool lowest);

} // namespace lesson
