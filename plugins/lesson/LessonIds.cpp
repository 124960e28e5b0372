/*
 * Turns the lesson's string ids into fixed UTF-8 texts through one switch. The results point to
 * string literals, so they stay valid for the whole run and must not be freed.
 */
#include "plugins/lesson/LessonIds.h"

namespace lesson {

const char* LessonString(UINT id) {
  switch (id) {
    case kStrExclusive:
      return "The Keyboard Lesson window and the Playvane window cannot be open simultaneously.\n"
             "To open the Keyboard Lesson window, close the Playvane window first.";
    case kStrDisplay: return "Display";
    case kStrSetup: return "Setup";
    case kStrPressLowest: return "Press the lowest key on the keyboard";
    case kStrPressHighest: return "Press the highest key on the keyboard";
    case kStrPartDisable: return "Disable";
    case kStrTurnOnThru: return "Turn on the MIDI THRU Port, and restart this plug-in.";
    case kStrScoreDisable: return "Disable";
    case kStrScoreSelectPart: return "Select Part";
    case kStrPracticeTiming: return "Practice the timing";
    case kStrPracticeKeys: return "Practice playing the correct keys";
    case kStrSelectPartTiming: return "Select Part";
    case kStrSelectPart: return "Select Part";
    case kStrDisableTiming: return "Disable";
    case kStrDisableKeys: return "Disable";
    // An id without a text gives null, and so does 0, which ButtonState uses for no tool tip, so
    // callers test the result first.
    default: return nullptr;
  }
}

} // namespace lesson
