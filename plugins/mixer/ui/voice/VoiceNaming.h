#pragma once
// A guide part's chosen voice without a name from a device database: the standard drum kit,
// the General MIDI name of the program, or "PC:<program + 1>"; and the choices kept in the
// user's settings between selections (the click monitor, the last drum, General MIDI and
// other program). [UI thread]

#include "platform/com/WinTypes.h"

#include <QString>

namespace mixerui {

inline constexpr const char* kClickMonitorSetting = "ClickMonitor";

QString DefaultVoiceName(BYTE bankMsb, BYTE bankLsb, BYTE program);
/// The setting that keeps the last program chosen with bank MSB `bankMsb`.
const char* PreviousVoiceSetting(BYTE bankMsb);
/// Writes the click monitor flag and the program under its bank's setting.
void StoreVoiceChoice(BYTE bankMsb, BYTE program, bool clickMonitor);
/// The click monitor flag (off when not stored).
bool ReadClickMonitor();

} // namespace mixerui
