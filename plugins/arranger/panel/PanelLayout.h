#pragma once
// The arranger panel's controls: their ids (also their object names), places, pictures,
// strings, and the eight part buttons with the channel each switches.

#include <QRect>

#include <array>

namespace arranger::panel {

// Control ids.
inline constexpr int kGenreList = 2004, kStyleList = 2005, kIntroList = 3001, kEndingList = 3002;
inline constexpr int kGenreLabel = 2013, kStyleLabel = 2014, kIntroLabel = 3003, kEndingLabel = 3004;
inline constexpr int kCreateButton = 2006, kDeleteButton = 2003;
inline constexpr int kStatusText = 3014;
inline constexpr int kFirstPartButton = 3047;

// Pictures.
inline constexpr unsigned kBackgroundPicture = 2008;
inline constexpr unsigned kWideLabelPicture = 2016, kNarrowLabelPicture = 2017;
inline constexpr unsigned kPushButtonPicture = 3034; ///< disabled; +1 pressed, +2 normal
inline constexpr unsigned kPartOnPicture = 3038, kPartOffPicture = 3039;
inline constexpr unsigned kPartOnPressedPicture = 3040, kPartOffPressedPicture = 3041;

// Strings.
inline constexpr unsigned kRunningText = 22036;
// What keeps Create greyed.
inline constexpr unsigned kNeedsNamedTrackText = 22100, kNeedsNotesText = 22101, kNeedsStylesText = 22102;
inline constexpr unsigned kNeedsTracksText = 22103, kStopRecordingText = 22104, kRunFailedText = 22105;
inline constexpr unsigned kCreateCaption = 64550, kDeleteCaption = 64551;
inline constexpr unsigned kCreateTip = 64529, kDeleteTip = 64544;
inline constexpr unsigned kGenreTip = 64530, kStyleTip = 64531, kIntroTip = 64532, kEndingTip = 64533;
inline constexpr unsigned kOnText = 64546, kOffText = 64547, kDrumsText = 64548;
inline constexpr unsigned kIntroCaption = 64555, kEndingCaption = 64556, kGenreCaption = 64557, kStyleCaption = 64558;

/// A list and the label that stands for it while it is closed.
struct ListPlace {
  int listId;
  int labelId;
  QRect rect;
  unsigned picture;
  unsigned tip;
  int visibleItems;
};

/// QRect from left, top, right, bottom as the layout states them (right and bottom exclusive).
constexpr QRect Edges(int left, int top, int right, int bottom) { return QRect(left, top, right - left, bottom - top); }

inline constexpr std::array<ListPlace, 4> kLists{{
    {kIntroList, kIntroLabel, Edges(46, 5, 106, 22), kNarrowLabelPicture, kIntroTip, 6},
    {kEndingList, kEndingLabel, Edges(156, 5, 216, 22), kNarrowLabelPicture, kEndingTip, 6},
    {kGenreList, kGenreLabel, Edges(46, 39, 216, 56), kWideLabelPicture, kGenreTip, 20},
    {kStyleList, kStyleLabel, Edges(46, 64, 216, 81), kWideLabelPicture, kStyleTip, 20},
}};

inline constexpr QRect kCreateRect = Edges(9, 169, 75, 184);
inline constexpr QRect kDeleteRect = Edges(148, 169, 214, 184);

/// One part button: its place by column and row, its caption and tip strings.
struct PartPlace {
  int column;
  int row;
  unsigned caption;
  unsigned tip;
};

/// Part button i switches channel 8 + i.
inline constexpr std::array<PartPlace, 8> kParts{{
    {0, 0, 64559, 64536}, {0, 1, 64560, 64537}, {1, 0, 64563, 64538}, {0, 2, 64561, 64539},
    {0, 3, 64562, 64540}, {1, 1, 64564, 64541}, {1, 2, 64565, 64542}, {1, 3, 64566, 64543},
}};

constexpr QRect PartRect(const PartPlace& part) { return QRect(9 + 140 * part.column, 98 + 15 * part.row, 13, 13); }

/// The captions the panel paints beside its controls: string and origin.
struct CaptionPlace {
  unsigned text;
  int x;
  int y;
};
inline constexpr std::array<CaptionPlace, 4> kCaptions{{
    {kIntroCaption, 6, 10}, {kEndingCaption, 114, 10}, {kGenreCaption, 6, 42}, {kStyleCaption, 6, 68}}};

} // namespace arranger::panel
