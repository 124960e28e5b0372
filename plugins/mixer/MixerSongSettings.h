#pragma once
// The seventeen mixer settings the song keeps as project values under the keys
// {FA390001-4A88-11D8-A6E0-003031800E36} to {FA390011-...}: building each key's value from the
// track map, applying a song's value to it, and comparing two values.
#include "plugins/mixer/CTrackMap.h"
#include "platform/com/Variant.h"

#include <string>

namespace mixer {

/// A VARIANT that clears itself.
struct OwnedVariant {
  VARIANT value{};
  OwnedVariant() = default;
  OwnedVariant(const OwnedVariant&) = delete;
  OwnedVariant& operator=(const OwnedVariant&) = delete;
  ~OwnedVariant() { VariantClear(&value); }
};

/// The key of setting `index` (0-16).
GUID SettingsKey(int index);
/// The undo step a song value of `index` is applied in; null for the keys only written.
const char* SettingLoadStep(int index);

/// Character set, code page and font of a resource language code ("L1", "JP" ...); an unknown
/// code gives 0, 0 and an empty name.
struct LanguageInfo {
  int charset = 0;
  int codePage = 0;
  std::string font;
};
LanguageInfo LookupLanguage(const std::string& code);

/// The pickup and language description: melody channels + 1 joined by ";" ("0" for none),
/// the right and left channels + 1, then the language's character set, code page and font.
std::string PickupDescription(CTrackMap& map, const LanguageInfo& language);

/// The mixer's value of key `index`; false when it cannot be built (a priority without three
/// entries, an unknown current track).
bool BuildSettingValue(CTrackMap& map, int index, const LanguageInfo& language, VARIANT& value);
/// Applies the song's value of a key with a load step. 1 when every element was applied as
/// given; 0 for a value of the wrong type or length (nothing applied), a corrected element or
/// a failed setter. The current track (key 2) is the caller's.
int ApplySettingValue(CTrackMap& map, int index, const VARIANT& value);
/// Equal type (VT_UI4 counts as VT_I4) and equal contents; arrays as whole arrays.
bool SettingValuesEqual(const VARIANT& a, const VARIANT& b);

}  // namespace mixer
