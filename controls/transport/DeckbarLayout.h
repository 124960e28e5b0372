#pragma once
// The transport panel's six patterns: each pattern's size and background picture, where each
// widget sits and whether it shows, and which pictures the widgets draw. Pattern 4 is one
// play/stop button over the whole control with pictures the page names. [any thread]

#include "platform/com/WinTypes.h"

#include <QRect>
#include <QSize>

namespace transport {

/// The panel's widgets, in their order of creation.
enum PanelWidget : int {
  kLargePlay,
  kSmallPlay,
  kRecordButton,
  kLargeStop,
  kSmallStop,
  kGoToStart,
  kRewind,
  kFastForward,
  kFullSpeed,
  kHalfSpeed,
  kLoopButton,
  kLoopStart,
  kLoopEnd,
  kLocationForward,
  kLocationBack,
  kLocationDisplayWidget,
  kSliderWidget,
  kSpeedCaption,
  kPanelWidgetCount,
};

inline constexpr int kPanelPatternCount = 6;
/// The pattern whose play/stop button fills the control and shows the page's pictures.
inline constexpr short kPagePicturePattern = 4;

/// The pattern a property value selects: 1, 2, 3 and 5 stay, 4 and 99 give 4, all else 0.
short MapPanelPattern(int value);

/// The panel's size in `pattern` (pattern 4: `client`, the control's client size).
QSize PanelSize(short pattern, QSize client);
/// The background picture of `pattern`; 0 for none (pattern 4).
UINT BackgroundPicture(short pattern);

/// Where `widget` sits in `pattern` (pattern 4's button: over `client`); empty when the
/// pattern does not place it.
QRect WidgetPlace(PanelWidget widget, short pattern, QSize client);
/// Whether `widget` shows in `pattern` (a placed widget may stay hidden).
bool WidgetShown(PanelWidget widget, short pattern);

/// The picture strip of `widget` in `pattern`; `on` selects the playing (large Play), on
/// (Record, Loop) picture.
UINT WidgetPicture(PanelWidget widget, short pattern, bool on = false);
/// The state mask of `widget`'s strip: 0xE0 (normal, pressed, disabled) or 0xC0.
BYTE WidgetStates(PanelWidget widget);
/// The command `widget` sends in `pattern` (the location buttons' main command).
UINT WidgetCommand(PanelWidget widget, short pattern);

/// Whether the pattern's play/stop pair is the small one (patterns 1 to 4).
inline bool UsesSmallPlay(short pattern) { return pattern >= 1 && pattern <= 4; }
/// Whether the pattern has the large transport buttons and Record (patterns 0 and 5).
inline bool UsesLargePlay(short pattern) { return pattern == 0 || pattern == 5; }

} // namespace transport
