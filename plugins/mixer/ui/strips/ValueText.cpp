/*
 * Turns a fader value into tip text: both formatters append the end suffix, judged on the raw
 * value even where the decibel lookup clamps it first.
 */
#include "plugins/mixer/ui/strips/ValueText.h"

#include "plugins/mixer/MixerLookupTables.h"
#include "plugins/mixer/ui/MixerResources.h"

#include <algorithm>

namespace mixerui {

namespace {

QString EndSuffix(int value, int minimum, int maximum) {
  // The minimum is tested first, so it wins when both limits are equal.
  if (value <= minimum) return MixerString(kStringMin);
  if (value >= maximum) return MixerString(kStringMax);
  return QString();
}

} // namespace

QString PlainValueText(int value, int minimum, int maximum) {
  return QString::number(value) + EndSuffix(value, minimum, maximum);
}

QString DecibelValueText(int value, int minimum, int maximum) {
  const int index = std::clamp(value, 0, 127);
  double db = mixer::CVolumeScale().FaderToDb(index);
  // Adds half of the second decimal, away from zero, so that the cut below rounds: 1.239 becomes
  // 1.244 and shows as 1.24.
  db += db >= 0.0 ? 0.005 : -0.005;
  QString text = QString::number(db, 'f', 6);
  const qsizetype point = text.indexOf('.');
  if (point >= 0) text.truncate(point + 3);
  return text + "dB" + EndSuffix(value, minimum, maximum);
}

} // namespace mixerui
