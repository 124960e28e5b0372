/*
 * Computes where each piano key is drawn and which picture shows it, for keyboards of 61, 76 and
 * 88 keys. A KeyRange chosen by RangeFor or RangeAt selects the row in the per-size tables. From a
 * note, OutlineOf gives the key's shape and LookOf its state; the two together lead to a resource
 * id through PictureId and to a storage index through PictureSlot. All of it is computed from
 * constant tables, and no state is kept.
 */
#include "plugins/lesson/KeyboardLayout.h"

namespace lesson {

namespace {

// Row order must match the other per-size tables, since SizeIndex derives the index from a row's
// position here. The second and third numbers are the end notes: 36 to 96 makes 61 keys.
constexpr KeyRange kRanges[kRangeCount] = {
    {61, 36, 96, 3000, 133, 36, 19, 12},
    {76, 28, 103, 3001, 105, 24, 15, 10},
    {88, 21, 108, 3002, 91, 12, 13, 10},
};

/// Left and right of each pitch class, per size, before the octave offset.
constexpr int kPitchColumns[kRangeCount][12][2] = {
    {{3, 21}, {12, 23}, {22, 40}, {37, 48}, {41, 59}, {60, 78},
     {70, 81}, {79, 97}, {91, 102}, {98, 116}, {113, 124}, {117, 135}},
    {{-22, -8}, {-14, -5}, {-7, 7}, {3, 12}, {8, 22}, {23, 37},
     {31, 40}, {38, 52}, {48, 57}, {53, 67}, {65, 74}, {68, 82}},
    {{-58, -46}, {-53, -44}, {-45, -33}, {-36, -27}, {-32, -20}, {-19, -7},
     {-13, -4}, {-6, 6}, {2, 11}, {7, 19}, {17, 26}, {20, 32}},
};

constexpr int kWhiteTop = 7;
constexpr int kWhiteBottom = 80;
constexpr int kBlackBottom = 52;

/// The first id of each outline's pictures per size, in KeyOutline order.
constexpr unsigned kFirstIds[kRangeCount][kOutlineCount] = {
    {3003, 3009, 3015, 3021, 3027, 3033, 3039, 3051, 3057},
    {3061, 3097, 3103, 3067, 3073, 3079, 3085, 3109, 3115},
    {3119, 3137, 3143, 3149, 3155, 3161, 3125, 3167, 3173},
};
/// The C-and-F pictures of 61 and 88 keys are not numbered in look order.
constexpr unsigned kCF61[kWhiteLooks] = {3021, 3022, 3023, 3026, 3024, 3025};
constexpr unsigned kCF88[kWhiteLooks] = {3149, 3150, 3151, 3152, 3154, 3153};

// Works by address, so `range` must refer to an element of kRanges; a copied KeyRange would give a
// meaningless index.
int SizeIndex(const KeyRange& range) { return static_cast<int>(&range - kRanges); }

/// The look's position among a black key's four pictures.
int BlackLookIndex(KeyLook look) {
  switch (look) {
  case KeyLook::Pressed: return 1;
  case KeyLook::Guide: return 2;
  case KeyLook::Correct: return 3;
  default: return 0;
  }
}

} // namespace

// The index is not checked; it must be from 0 to kRangeCount - 1.
const KeyRange& RangeAt(int index) { return kRanges[index]; }

// Any count other than 61 or 76 gets the 88-key range.
const KeyRange& RangeFor(int keyCount) {
  if (keyCount == 61) return kRanges[0];
  if (keyCount == 76) return kRanges[1];
  return kRanges[2];
}

bool IsBlackKey(int note) {
  // The second remainder keeps negative notes valid (-1 becomes 11), which matters when the
  // neighbour below note 0 is tested.
  const int pitch = ((note % 12) + 12) % 12;
  return pitch == 1 || pitch == 3 || pitch == 6 || pitch == 8 || pitch == 10;
}

// On 61 keys, note 60 lies two octaves above base 36, so its offset is 2 * 133 = 266 and the C
// columns 3 and 21 become 269 and 287. Negative columns in the tables belong to notes below the
// lowest key, which are rejected first. `rect` is untouched on false.
bool KeyRectOf(const KeyRange& range, int note, KeyRect* rect) {
  if (note < range.lowest || note > range.highest) return false;
  const int octave = (note - range.octaveBase) / 12;
  const int* column = kPitchColumns[SizeIndex(range)][note % 12];
  const int offset = octave * range.octaveWidth;
  *rect = {column[0] + offset, kWhiteTop, column[1] + offset,
           IsBlackKey(note) ? kBlackBottom : kWhiteBottom};
  return true;
}

// Steps over a black key: 62 gives 60, while 60 gives 59. The result may lie outside the
// keyboard's range.
int LeftWhiteNeighbour(int note) { return IsBlackKey(note - 1) ? note - 2 : note - 1; }
int RightWhiteNeighbour(int note) { return IsBlackKey(note + 1) ? note + 2 : note + 1; }

KeyOutline OutlineOf(const KeyRange& range, int note) {
  if (IsBlackKey(note)) return KeyOutline::Black;
  // The end keys are tested before the pitch, because they have pictures of their own: note 36 on
  // 61 keys is a C but must not get the C-and-F outline.
  if (note == range.lowest) return KeyOutline::Lowest;
  if (note == range.highest) return KeyOutline::Highest;
  switch (note % 12) {
  case 2: return KeyOutline::D;
  case 4: return KeyOutline::E;
  case 7: return KeyOutline::G;
  case 9: return KeyOutline::A;
  case 11: return KeyOutline::B;
  default: return KeyOutline::CF;
  }
}

// Black keys have no shadow looks; BlackLookIndex would turn those into the normal picture.
bool HasLook(KeyOutline outline, KeyLook look) {
  return outline != KeyOutline::Black ||
         (look != KeyLook::PressedShadow && look != KeyLook::CorrectShadow);
}

// White outlines take kWhiteLooks slots each and the black pictures follow them, so Black must
// stay the last outline or slots would overlap.
int PictureSlot(KeyOutline outline, KeyLook look) {
  if (outline == KeyOutline::Black)
    return (kOutlineCount - 1) * kWhiteLooks + BlackLookIndex(look);
  return static_cast<int>(outline) * kWhiteLooks + static_cast<int>(look);
}

unsigned PictureId(const KeyRange& range, KeyOutline outline, KeyLook look) {
  const int size = SizeIndex(range);
  // Adding the look to the first id would be wrong here: on 61 keys look 3 is picture 3026, not
  // 3024.
  if (outline == KeyOutline::CF && size != 1)
    return (size == 0 ? kCF61 : kCF88)[static_cast<int>(look)];
  const unsigned first = kFirstIds[size][static_cast<int>(outline)];
  if (outline == KeyOutline::Black) return first + BlackLookIndex(look);
  return first + static_cast<unsigned>(look);
}

// Lit and pressed together mean the right key was struck. The shadow falls on a pressed white key
// whose left neighbour is up; the lowest key has no neighbour, so it gets the shadow whatever that
// argument says.
KeyLook LookOf(bool black, bool pressed, bool lit, bool leftNeighbourPressed, bool lowest) {
  if (!pressed) return lit ? KeyLook::Guide : KeyLook::Normal;
  const bool shadow = !black && (!leftNeighbourPressed || lowest);
  if (lit) return shadow ? KeyLook::CorrectShadow : KeyLook::Correct;
  return shadow ? KeyLook::PressedShadow : KeyLook::Pressed;
}

} // namespace lesson
