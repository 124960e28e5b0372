/*
 * Keeps the control's texts in one table compiled into the module and finds them by number.
 */
#include "controls/host/StringTable.h"
#include "controls/transport/DeckbarIds.h"

namespace transport {

// The module's class table calls this while globals are being initialised. The constexpr table is
// ready by then, whatever the order in which source files are initialised.
const char* DeckbarString(unsigned id) {
  // Numeric settings such as "-12" and "400" are stored as text, so a user of them has to convert
  // them. Two ids may share a text, as the location and slider tips do, but each id needs its own
  // entry.
  static constexpr pagehost::StringEntry kStrings[] = {
      {kStrTypeName, "Deckbar Control"},
      {4021, "-12"},
      {4022, "400"},
      {4023, "0"},
      {4024, "Arial Black"},
      {4025, "-10"},
      {4026, "400"},
      {4027, "0"},
      {4028, "Verdana"},
      {5001, "-12"},
      {5002, "400"},
      {5003, "0"},
      {5004, "Arial Black"},
      {kStrTipRewind, "Rewind"},
      {kStrTipStop, "Stop"},
      {kStrTipPlay, "Play"},
      {kStrTipRecord, "Record"},
      {kStrTipFastForward, "Fast Forward"},
      {kStrTipLoop, "Loop"},
      {kStrTipLocation, "Location"},
      {kStrTipSlider, "Location"},
      {kStrTipLoopStart, "Loop Start"},
      {kStrTipLoopEnd, "Loop End"},
      {kStrTipLocationForward, "Location Forward"},
      {kStrTipLocationBack, "Location Back"},
      {kStrHelpFile, "\\Deckbar.chm"},
      {kStrResourceLibrary, "DeckbarRes.rcc"},
      {kStrTipHalfSpeed, "Play at half speed"},
      {kStrTipFullSpeed, "Play at full speed"},
      {kStrSpeedCaption, "speed"},
      {kStrRecordOnAwaiting, "Record (on - awaiting playback)"},
      {kStrPlayStartRecording, "Play (start recording)"},
      {kStrRecordOff, "Record (off)"},
      {kStrRecordUnavailable, "Record (off) - to enable, select a track in the Mixer"},
  };
  return pagehost::LookUpString(kStrings, id);
}

} // namespace transport
