#pragma once
// The texts a fader's tip shows for its value: the plain number for MIDI parts, decibels on
// the fader scale for the master and the audio parts, each with "(MIN)" or "(MAX)" at the ends.

#include <QString>

namespace mixerui {

QString PlainValueText(int value, int minimum, int maximum);
QString DecibelValueText(int value, int minimum, int maximum);

} // namespace mixerui
