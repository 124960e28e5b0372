/*
 * Answers from constant tables and switches where a panel widget sits, whether it shows, what it
 * draws and which command it sends; nothing here changes at run time. MapPanelPattern turns a
 * property value into a pattern from 0 to 5, the column that the table functions read. Those
 * functions check their indexes first, whereas WidgetPicture and WidgetCommand take any pattern
 * and fall back to a default choice. A new pattern or widget needs its table entries and a look at
 * both switches.
 */
#include "controls/transport/DeckbarLayout.h"

#include "controls/transport/DeckbarIds.h"

namespace transport {

namespace {

/// One widget's place in one pattern; a zero row is not placed.
struct Place {
  // Kept apart from the rectangle: large Stop in pattern 0 has a place of 30 x 29 at (176, 17) but
  // is not shown, so WidgetPlace and WidgetShown answer differently for it.
  bool shown;
  int x, y, width, height;
};

constexpr Place kNone{false, 0, 0, 0, 0};
/// Pattern 4's button: over the whole control (the size comes from the client rectangle).
constexpr Place kWhole{true, 0, 0, -1, -1};

// Rows follow the order of PanelWidget and columns the pattern number, and the compiler does not
// check that order. For example, kRewind is 6, so kLayout[6][5] puts Rewind at (31, 3) in pattern
// 5. Small Play and small Stop share one rectangle in patterns 1 to 4 and are both marked shown,
// so this table alone does not tell which of the two is to be seen.
constexpr Place kLayout[kPanelWidgetCount][kPanelPatternCount] = {
    /* large Play */ {{true, 33, 4, 33, 35}, kNone, kNone, kNone, kNone, {true, 87, 3, 28, 24}},
    /* small Play */ {kNone, {true, 0, 0, 28, 23}, {true, 3, 3, 31, 25}, {true, 3, 3, 31, 25}, kWhole, kNone},
    /* Record */ {{true, 68, 9, 25, 25}, kNone, kNone, kNone, kNone, {true, 115, 3, 28, 24}},
    /* large Stop */ {{false, 176, 17, 30, 29}, kNone, kNone, kNone, kNone, {true, 59, 3, 28, 24}},
    /* small Stop */ {kNone, {true, 0, 0, 28, 23}, {true, 3, 3, 31, 25}, {true, 3, 3, 31, 25}, kWhole, kNone},
    /* Go to start */ {{false, 116, 17, 30, 29}, kNone, kNone, kNone, kNone, {true, 3, 3, 28, 24}},
    /* Rewind */ {{true, 8, 10, 23, 23}, kNone, kNone, kNone, kNone, {true, 31, 3, 28, 24}},
    /* Fast forward */ {{true, 94, 10, 23, 23}, kNone, kNone, kNone, kNone, {true, 143, 3, 29, 24}},
    /* Full speed */ {{true, 483, 8, 17, 14}, kNone, kNone, kNone, kNone, kNone},
    /* Half speed */ {{true, 500, 8, 17, 14}, kNone, kNone, kNone, kNone, kNone},
    /* Loop */ {{true, 338, 7, 31, 15}, kNone, kNone, kNone, kNone, kNone},
    /* Loop start */ {{true, 338, 24, 15, 11}, kNone, kNone, kNone, kNone, kNone},
    /* Loop end */ {{true, 354, 24, 15, 11}, kNone, kNone, kNone, kNone, kNone},
    /* Location forward */ {{true, 458, 8, 14, 13}, kNone, kNone, {true, 108, 7, 12, 8}, kNone, kNone},
    /* Location back */ {{true, 458, 20, 14, 13}, kNone, kNone, {true, 108, 15, 12, 8}, kNone, kNone},
    /* Location display */ {{true, 381, 8, 77, 25}, kNone, kNone, {true, 38, 6, 62, 18}, kNone, kNone},
    /* Location slider */ {{true, 155, 10, 168, 20}, kNone, {true, 34, 1, 143, 27}, kNone, kNone, kNone},
    /* caption "speed" */ {{true, 480, 22, 38, 14}, kNone, kNone, kNone, kNone, kNone},
};

struct PatternInfo {
  UINT background;
  int width, height;
};

// Indexed by pattern. The zero entry for pattern 4 gives BackgroundPicture its 0, and PanelSize
// returns before reading its size.
constexpr PatternInfo kPatterns[kPanelPatternCount] = {
    {3001, 522, 43}, {3036, 28, 23}, {3040, 178, 29}, {3031, 128, 29}, {0, 0, 0}, {3061, 174, 29},
};

bool Valid(short pattern) { return pattern >= 0 && pattern < kPanelPatternCount; }

} // namespace

short MapPanelPattern(int value) {
  switch (value) {
    case 1:
    case 2:
    case 3:
    // The cast loses nothing, since just 1, 2, 3 and 5 get here.
    case 5: return static_cast<short>(value);
    case 4:
    case 99: return kPagePicturePattern;
    default: return 0;
  }
}

QSize PanelSize(short pattern, QSize client) {
  if (pattern == kPagePicturePattern) return client;
  // A default QSize is -1 x -1, so a bad pattern gives an invalid size and not a zero one.
  if (!Valid(pattern)) return {};
  return {kPatterns[pattern].width, kPatterns[pattern].height};
}

UINT BackgroundPicture(short pattern) { return Valid(pattern) ? kPatterns[pattern].background : 0; }

QRect WidgetPlace(PanelWidget widget, short pattern, QSize client) {
  if (!Valid(pattern) || widget < 0 || widget >= kPanelWidgetCount) return {};
  const Place& place = kLayout[widget][pattern];
  // A negative width is the mark of kWhole: with a client of 200 x 60 the button gets (0, 0, 200,
  // 60).
  if (place.width < 0) return QRect(QPoint(0, 0), client);
  return {place.x, place.y, place.width, place.height};
}

bool WidgetShown(PanelWidget widget, short pattern) {
  // The index checks must stand before the table access, because && stops at the first false.
  return Valid(pattern) && widget >= 0 && widget < kPanelWidgetCount && kLayout[widget][pattern].shown;
}

UINT WidgetPicture(PanelWidget widget, short pattern, bool on) {
  const bool compact = pattern == 5;
  switch (widget) {
    case kLargePlay: return compact ? (on ? 3064 : 3063) : (on ? 3003 : 3002);
    case kSmallPlay: return pattern == 2 || pattern == 3 ? 3050 : 3034;
    // In pattern 5 the on picture has the lower number (3065 on, 3066 off), the other way round
    // from 3005 on and 3004 off.
    case kRecordButton: return compact ? (on ? 3065 : 3066) : (on ? 3005 : 3004);
    case kLargeStop: return compact ? 3071 : 3006;
    case kSmallStop: return pattern == 2 || pattern == 3 ? 3042 : 3032;
    case kGoToStart: return compact ? 3069 : 3009;
    case kRewind: return compact ? 3067 : 3007;
    case kFastForward: return compact ? 3070 : 3008;
    case kFullSpeed: return 3075;
    case kHalfSpeed: return 3076;
    case kLoopButton: return on ? 3019 : 3018;
    case kLoopStart: return 3043;
    case kLoopEnd: return 3044;
    case kLocationForward: return pattern == 0 ? 3052 : 3022;
    case kLocationBack: return pattern == 0 ? 3053 : 3023;
    case kLocationDisplayWidget: return pattern == 0 ? 3058 : 3024;
    case kSliderWidget: return 3046;
    default: return 0;
  }
}

BYTE WidgetStates(PanelWidget widget) {
  // Each set bit from the top stands for one picture in the strip, so 0xC0 means two pictures with
  // none for disabled.
  return widget == kSmallPlay || widget == kSmallStop || widget == kLargeStop ? 0xC0 : 0xE0;
}

UINT WidgetCommand(PanelWidget widget, short pattern) {
  switch (widget) {
    case kLargePlay: return kCmdPlayLarge;
    case kSmallPlay: return kCmdPlaySmall;
    case kRecordButton: return kCmdRecord;
    case kLargeStop: return kCmdStop;
    // In patterns 1 and 4 this button sends another command than large Stop does; in 2 and 3 both
    // send kCmdStop.
    case kSmallStop: return pattern == 1 || pattern == kPagePicturePattern ? kCmdStopAndReturn : kCmdStop;
    case kGoToStart: return kCmdGoToStart;
    case kRewind: return kCmdRewind;
    case kFastForward: return kCmdFastForward;
    case kFullSpeed: return kCmdFullSpeed;
    case kHalfSpeed: return kCmdHalfSpeed;
    case kLoopButton: return kCmdLoop;
    case kLoopStart: return kCmdLoopStart;
    case kLoopEnd: return kCmdLoopEnd;
    case kLocationForward: return kCmdLocationForward;
    case kLocationBack: return kCmdLocationBack;
    case kLocationDisplayWidget: return kCmdLocationDisplay;
    case kSliderWidget: return kCmdSlider;
    default: return 0;
  }
}

} // namespace transport
