/*
 * Gives a voice its fallback name and picks the setting that remembers its program. The name
 * depends on both bank bytes, the setting on the MSB alone: 127/1 is remembered as a drum voice
 * but not named as the standard kit.
 */
#include "plugins/mixer/ui/voice/VoiceNaming.h"

#include "plugins/mixer/ui/MixerResources.h"
#include "plugins/mixer/GmVoiceTable.h"

namespace mixerui {

namespace {

constexpr UINT kStringStandardKit = 5007;
constexpr BYTE kVoiceNamingDrumBank = 127;
constexpr BYTE kGmBank = 0;

const mixer::CGmVoiceTable kGmVoices;

} // namespace

QString DefaultVoiceName(BYTE bankMsb, BYTE bankLsb, BYTE program) {
  if (bankMsb == kVoiceNamingDrumBank && bankLsb == 0) return MixerString(kStringStandardKit);
  // A program beyond the General MIDI table yields an empty name.
  if (bankMsb == kGmBank && bankLsb == 0)
    return program < kGmVoices.GetProgramCount() ? QString::fromUtf8(kGmVoices.GetProgramName(program)) : QString();
  // Programs are shown counting from 1: bank 8/0 with program 4 becomes "PC:5".
  return QString("PC:%1").arg(static_cast<int>(program) + 1);
}

const char* PreviousVoiceSetting(BYTE bankMsb) {
  if (bankMsb == kVoiceNamingDrumBank) return "previousGMdrum";
  if (bankMsb == kGmBank) return "previousGMinstrument";
  return "previousInstrument";
}

} // namespace mixerui
