#pragma once
// Identifiers of the keyboard lesson plug-in: its classes, the process-wide names that make
// it exclusive, the window commands its parts post and the texts of its string table.

#include "platform/com/Guid.h"
#include "platform/com/WinTypes.h"

namespace lesson {

/// The lesson document and its property page.
inline constexpr CLSID kClsidLessonDoc = com::GuidLiteral("{2F197520-D9D4-11D6-BC06-0020ED3988CE}");
inline constexpr CLSID kClsidLessonPage = com::GuidLiteral("{2F197521-D9D4-11D6-BC06-0020ED3988CE}");

/// Held by the first lesson document alive.
inline constexpr const char* kLessonMutexName = "Lesson_Plugin";
/// Held by whichever component switched the keyboard's local control off.
inline constexpr const char* kLocalOffMutexName = "EKB_LocalOFF";

/// The window message of commands (wParam: the command id).
inline constexpr UINT WM_COMMAND = 0x0111;
/// A lesson notice posted to the lesson view (lParam: a NoticeBlock).
inline constexpr UINT kCmdNotice = 1027;
/// The guide's mode buttons and its own transport commands.
inline constexpr UINT kCmdTimingButton = 5003;
inline constexpr UINT kCmdKeysButton = 5004;
inline constexpr UINT kCmdPlay = 5016;
inline constexpr UINT kCmdStop = 5017;
/// The part set-up's melody, left-hand and right-hand buttons.
inline constexpr UINT kCmdMelodyButton = 2010;
inline constexpr UINT kCmdLeftHandButton = 2011;
inline constexpr UINT kCmdRightHandButton = 2012;
/// The score window's button.
inline constexpr UINT kCmdScoreButton = 4002;

/// String ids of the module's string table.
inline constexpr UINT kStrExclusive = 1400;
inline constexpr UINT kStrDisplay = 1030;
inline constexpr UINT kStrSetup = 1031;
inline constexpr UINT kStrPressLowest = 1201;
inline constexpr UINT kStrPressHighest = 1202;
inline constexpr UINT kStrPartDisable = 2004;
inline constexpr UINT kStrTurnOnThru = 2005;
inline constexpr UINT kStrScoreDisable = 4004;
inline constexpr UINT kStrScoreSelectPart = 4005;
inline constexpr UINT kStrPracticeTiming = 5010;
inline constexpr UINT kStrPracticeKeys = 5011;
inline constexpr UINT kStrSelectPartTiming = 5012;
inline constexpr UINT kStrSelectPart = 5013;
inline constexpr UINT kStrDisableTiming = 5014;
inline constexpr UINT kStrDisableKeys = 5015;

/// The text of string `id` (UTF-8), or null when the table has none.
const char* LessonString(UINT id);

/// Caption of the lesson's message boxes.
inline constexpr const char* kMessageCaption = "Keyboard Lesson";

} // namespace lesson
