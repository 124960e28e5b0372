#pragma once
// A guide part's voice without a name from a device database: the standard drum kit, the
// General MIDI name of the program, or "PC:<program + 1>"; and the user setting that keeps the
// last program chosen in a bank. [UI thread]

#include "platform/com/WinTypes.h"

#include <QString>

namespace mixerui {

QString DefaultVoiceName(BYTE bankMsb, BYTE bankLsb, BYTE program);
/// The setting that keeps the last program chosen with bank MSB `bankMsb`.
const char* PreviousVoiceSetting(BYTE bankMsb);

} // namespace mixerui
