#pragma once
// The identities, window messages, commands, pictures and texts of the transport bar control
// Deckbar.

#include "platform/com/Guid.h"

#include <cstddef>

namespace transport {

inline constexpr CLSID kClsidDeckbar = com::GuidLiteral("{17B8021A-C225-4D8A-850A-241A6D2AD45A}");
inline constexpr GUID kLibDeckbar = com::GuidLiteral("{7EA84CEC-53F0-4C09-9BAA-16177CEBAD0A}");
inline constexpr char kDeckbarProgId[] = "Deckbar.DeckbarCtrl.1";
/// The module's name: its file "Deckbar.so" and its picture bundle ":/Deckbar".
inline constexpr char kDeckbarModule[] = "Deckbar";
/// The miscellaneous status bits the control registers.
inline constexpr unsigned kDeckbarMiscStatus = 0x20191;
/// The document template's resource.
inline constexpr unsigned kDeckbarTemplate = 133;

/// The panel view's window messages, posted (or, 1031, sent) by the document.
enum DeckbarMessage : unsigned {
  kMsgTimeMoved = 1025,
  kMsgSpeedChanged = 1028,
  kMsgTransportChanged = 1029,
  kMsgLoopChanged = 1030,
  kMsgConnectionChanged = 1031,
  kMsgSetupSent = 1032,
  /// The player asked for a repaint (bit 31 of a notification's flags).
  kMsgRepaint = 1033,
};

/// The panel's command numbers (buttons and child ids).
enum DeckbarCommand : unsigned {
  kCmdPlayLarge = 1001,
  kCmdPlaySmall = 1002,
  kCmdRecord = 1003,
  kCmdStop = 1004,
  kCmdStopAndReturn = 1005,
  kCmdGoToStart = 1006,
  kCmdRewind = 1007,
  kCmdFastForward = 1008,
  kCmdLoop = 1018,
  kCmdLocationDisplay = 1020,
  kCmdLocationForward = 1021,
  kCmdLocationBack = 1022,
  kCmdSlider = 1024,
  kCmdLoopStart = 1025,
  kCmdLoopEnd = 1026,
  kCmdBeatForward = 1027,
  kCmdBeatBack = 1028,
  kCmdFullSpeed = 3001,
  kCmdHalfSpeed = 3002,
};

/// String ids of the module's string table.
enum DeckbarStringId : unsigned {
  kStrTypeName = 1,
  kStrDisplayFont = 4021,   ///< 4021..4024: height, weight, character set, face
  kStrCaptionFont = 4025,   ///< 4025..4028
  kStrEditorFont = 5001,    ///< 5001..5004
  kStrTipRewind = 6001,
  kStrTipStop = 6002,
  kStrTipPlay = 6003,
  kStrTipRecord = 6004,
  kStrTipFastForward = 6005,
  kStrTipLoop = 6007,
  kStrTipLocation = 6013,
  kStrTipSlider = 6014,
  kStrTipLoopStart = 6015,
  kStrTipLoopEnd = 6016,
  kStrTipLocationForward = 6018,
  kStrTipLocationBack = 6019,
  kStrHelpFile = 6030,
  kStrResourceLibrary = 6031,
  kStrTipHalfSpeed = 6035,
  kStrTipFullSpeed = 6036,
  kStrSpeedCaption = 6037,
  kStrRecordOnAwaiting = 6040,
  kStrPlayStartRecording = 6041,
  kStrRecordOff = 6042,
  kStrRecordUnavailable = 6043,
};

/// The control's picture properties, in their order.
enum DeckbarPictureProperty : int {
  kPlayButtonUp = 0,
  kPlayButtonDown = 1,
  kStopButtonUp = 2,
  kStopButtonDown = 3,
};
inline constexpr int kPicturePropertyCount = 4;

/// The longest picture address a property keeps, in characters.
inline constexpr std::size_t kMaxPictureText = 2084;
/// The largest picture read from the page.
inline constexpr std::size_t kMaxPictureBytes = 4 * 1024 * 1024;

/// String `id` of the control's string table; "" for an unknown id.
const char* DeckbarString(unsigned id);

} // namespace transport
