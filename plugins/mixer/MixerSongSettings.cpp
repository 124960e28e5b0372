/*
 * Translates between the track map and the VARIANT values that the song keeps under numbered keys.
 * Building a value and applying one each switch on the key index, handle the single values and odd
 * layouts directly, and leave keys 5 to 12 to a shared description that pairs a getter with a
 * setter. Keys 1, 2, 3, 4 and 15 can be built but not applied here. Built arrays and strings
 * belong to the receiving VARIANT, which has to be cleared by its owner.
 */
#include "plugins/mixer/MixerSongSettings.h"

#include "plugins/mixer/MixerLookupTables.h"
#include "platform/sys/CodePage.h"

#include <cstring>
#include <functional>
#include <vector>

namespace mixer {

namespace {

constexpr GUID kKeyBase = com::GuidLiteral("{FA390001-4A88-11D8-A6E0-003031800E36}");
// COM's true has all bits set, so it is -1 and not 1.
constexpr VARIANT_BOOL kTrue = static_cast<VARIANT_BOOL>(-1);
constexpr const char* kMixerSongSettingsBackingName = "ACMP";

/// One array key: its length, element type and the map's value of element i, and the setter
/// that applies a song's element (answers 0 on failure or correction).
struct ArrayKey {
  // A length of 0 marks an index that is no array key. Its get and set are then empty and must not
  // be called, so callers test the length first.
  int length = 0;
  VARTYPE elementType = VT_UI1;
  std::function<int(int)> get;
  std::function<int(int, int)> set;
};

bool IsMidiKey(int index) { return index == 5 || index == 6 || index == 7 || index == 8; }

// The returned functions refer to the map and do not copy it, so the key must not outlive the map.
ArrayKey MakeArrayKey(CTrackMap& map, int index) {
  const int length = IsMidiKey(index) ? kMidiGroupCount : 32;
  const VARTYPE type = (index == 5 || index == 9) ? VT_UI1 : VT_BOOL;
  auto midi = [&map](int c) -> CMIDIGroupInfo& { return map.GetMidiGroup(c); };
  auto audio = [&map](int g) -> CAudioGroupInfo& { return map.GetAudioGroup(g); };
  switch (index) {
    case 5:
      // A volume above 127 is still applied, but as 127, and is reported as corrected: 200 sets
      // 127 and answers 0.
      return {length, type, [=](int c) { return midi(c).volume; },
              [&map](int c, int v) { return map.SetGroupVolume(c, std::min(v, 127)) && v <= 127 ? 1 : 0; }};
    case 6:
      return {length, type, [=](int c) { return midi(c).mute; }, [&map](int c, int v) { return map.SetGroupMute(c, v); }};
    case 7:
      return {length, type, [=](int c) { return midi(c).solo; }, [&map](int c, int v) { return map.SetGroupSolo(c, v); }};
    // With MIDI recording off nothing is set. Asking for off then counts as applied and asking for
    // on as failed.
    case 8:
      return {length, type, [=](int c) { return midi(c).recordArm; },
              [&map](int c, int v) { return map.midiRecording ? map.SetGroupRecord(c, v) : (v ? 0 : 1); }};
    case 9:
      return {length, type, [=](int g) { return audio(g).volume; },
              [&map](int g, int v) { return map.SetAudioGroupVolume(g, v); }};
    case 10:
      return {length, type, [=](int g) { return audio(g).mute; }, [&map](int g, int v) { return map.SetAudioGroupMute(g, v); }};
    case 11:
      return {length, type, [=](int g) { return audio(g).solo; }, [&map](int g, int v) { return map.SetAudioGroupSolo(g, v); }};
    // The 32 elements stand for audio groups 16 to 47, but the first 16 have no record state: they
    // read as 0 and accept only 0. Element 16 is group 32 and element 31 is group 47.
    case 12:
      return {length, type, [=](int i) { return i < 16 ? 0 : audio(i + 16).recordArm; },
              [&map](int i, int v) {
                if (!map.audioRecording || i < 16) return v ? 0 : 1;
                return map.SetAudioGroupRecordState(i + 16, v);
              }};
    default:
      return {};
  }
}

// Only VT_BOOL and VT_UI1 fit, since the elements are written either as VARIANT_BOOL or as single
// bytes. On success out takes ownership of the array. Whatever it held before is overwritten
// without being freed, so it must come in empty.
bool MakeArray(VARTYPE type, const std::vector<int>& values, VARIANT& out) {
  SAFEARRAY* array = SafeArrayCreateVector(type, 0, static_cast<ULONG>(values.size()));
  if (!array) return false;
  void* data = nullptr;
  if (FAILED(SafeArrayAccessData(array, &data))) {
    SafeArrayDestroy(array);
    return false;
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (type == VT_BOOL)
      static_cast<VARIANT_BOOL*>(data)[i] = values[i] ? kTrue : 0;
    else
      static_cast<BYTE*>(data)[i] = static_cast<BYTE>(values[i]);
  }
  SafeArrayUnaccessData(array);
  out.vt = static_cast<VARTYPE>(VT_ARRAY | type);
  out.parray = array;
  return true;
}

/// The elements of a one-dimensional array of `type`; false for another type or shape.
bool ReadArray(const VARIANT& value, VARTYPE type, std::vector<int>& out) {
  // The type must match exactly; an array of another element type is refused, not converted.
  if (value.vt != (VT_ARRAY | type) || !value.parray || SafeArrayGetDim(value.parray) != 1) return false;
  LONG low = 0, high = -1;
  SafeArrayGetLBound(value.parray, 1, &low);
  SafeArrayGetUBound(value.parray, 1, &high);
  void* data = nullptr;
  if (FAILED(SafeArrayAccessData(value.parray, &data))) return false;
  // Counts from the lower bound, so bounds 1 to 4 give four elements just as 0 to 3 do. An empty
  // array, with its upper bound one below the lower, gives none.
  for (LONG i = 0; i <= high - low; ++i)
    out.push_back(type == VT_BOOL ? (static_cast<const VARIANT_BOOL*>(data)[i] ? 1 : 0)
                                  : static_cast<const BYTE*>(data)[i]);
  SafeArrayUnaccessData(value.parray);
  return true;
}

bool MakeString(const std::string& text, VARIANT& out) {
  const std::wstring wide = sys::WideFromLegacy(text);
  out.bstrVal = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(wide.c_str()), static_cast<UINT>(wide.size()));
  // The type is set only once the string exists, so a failed allocation never leaves a VARIANT
  // marked as a string.
  if (!out.bstrVal) return false;
  out.vt = VT_BSTR;
  return true;
}

// Channels are counted from 0 inside and from 1 in the text, which leaves "0" free for no channel:
// 4 becomes "5" and -1 becomes "0".
std::string ChannelText(const CGuidePartPickup& pickup) {
  return std::to_string(pickup.channel >= 0 ? pickup.channel + 1 : 0);
}

/// The solo keys take at most one solo: later ones are applied as off and count as corrected.
int ApplySolos(const ArrayKey& key, const std::vector<int>& values) {
  // Every element is passed to the setter, including the zeros, so solos set earlier are switched
  // off too. For 1, 0, 1 the first stays on, the third is applied as off and the result is 0. The
  // values must be as many as the key's length, which the caller checks.
  int result = 1;
  bool taken = false;
  for (int i = 0; i < key.length; ++i) {
    const bool on = values[static_cast<std::size_t>(i)] && !taken;
    if (values[static_cast<std::size_t>(i)] && taken) result = 0;
    taken = taken || on;
    if (!key.set(i, on ? 1 : 0)) result = 0;
  }
  return result;
}

}  // namespace

GUID SettingsKey(int index) {
  GUID key = kKeyBase;
  // Only the first field of the GUID changes: index 16 adds 0x10 and gives FA390011.
  key.Data1 += static_cast<DWORD>(index);
  return key;
}

const char* SettingLoadStep(int index) {
  switch (index) {
    case 0: return "Priority change";
    case 2: return "Select track change";
    case 5: case 9: case 13: case 16: return "volume change";
    case 6: case 10: case 14: return "Trackmute change";
    case 7: case 11: return "Tracksolo change";
    case 8: case 12: return "Trackrec change";
    default: return nullptr;
  }
}

LanguageInfo LookupLanguage(const std::string& code) {
  // The table is local, so the result takes its own copy of the font name.
  const CLanguageFontTable table;
  const CLanguageFontTable::Entry* entry = table.GetEntryOf(code.c_str());
  if (!entry) return {};
  return {entry->charset, static_cast<int>(entry->codePage), entry->faceName};
}

// Melody channels 0 and 2, right channel 4, no left channel and an unknown language give
// "1;3,5,0,0,0,". The last comma stays when the font name is empty.
std::string PickupDescription(CTrackMap& map, const LanguageInfo& language) {
  std::string melody;
  for (const auto& pickup : map.MelodyPickups()) {
    if (!pickup) continue;
    if (!melody.empty()) melody += ";";
    melody += std::to_string(pickup->channel + 1);
  }
  if (melody.empty()) melody = "0";
  return melody + "," + ChannelText(map.RightPickup()) + "," + ChannelText(map.LeftPickup()) + "," +
         std::to_string(language.charset) + "," + std::to_string(language.codePage) + "," + language.font;
}

bool BuildSettingValue(CTrackMap& map, int index, const LanguageInfo& language, VARIANT& value) {
  switch (index) {
    case 0: {
      const auto& priority = map.SourcePriority();
      if (priority.size() != 3) return false;
      // The array starts with its own count, so it has four elements; applying the key checks for
      // that same leading 3.
      return MakeArray(VT_UI1, {3, priority[0], priority[1], priority[2]}, value);
    }
    case 1:
      return MakeString(PickupDescription(map, language), value);
    case 2: {
      const std::int32_t number = map.CurrentTrackNumber();
      if (number < 0) return false;
      const TrackMapEntry* entry = map.FindEntryByNumber(static_cast<DWORD>(number));
      value.vt = VT_UI4;
      // A recording MIDI track with an entry is stored as its channel counted from 1. Any other
      // track keeps its number with bit 15 set: track 5 becomes 0x8005, which keeps the two forms
      // apart for small numbers.
      value.ulVal = IsRecordingMidiNumber(static_cast<DWORD>(number)) && entry
                        ? entry->Channel() + 1
                        : static_cast<ULONG>(number) | 0x8000;
      return true;
    }
    case 3: {
      std::vector<int> roles;
      for (int c = 0; c < kMidiGroupCount; ++c) {
        const CMIDIGroupInfo& g = map.GetMidiGroup(c);
        // Role 0 is stored as 255, roles 1 to 5 as the group's channel counted from 1, and any
        // other role as 0.
        roles.push_back(g.guideRole == 0 ? 255 : (g.guideRole >= 1 && g.guideRole <= 5 ? g.channel + 1 : 0));
      }
      return MakeArray(VT_UI1, roles, value);
    }
    case 4: {
      std::vector<int> ordinals;
      int next = 0;
      // Groups with a named track are numbered in order and the rest get 0: if only groups 0 and 2
      // have one, the array starts 1, 0, 2.
      for (int g = 0; g < 32; ++g) ordinals.push_back(map.GetAudioGroup(g).namedTrack ? ++next : 0);
      return MakeArray(VT_UI1, ordinals, value);
    }
    case 13:
      value.vt = VT_UI1;
      value.bVal = static_cast<BYTE>(map.GetMasterPart().volume);
      return true;
    case 14:
      value.vt = VT_BOOL;
      value.boolVal = map.GetMasterMute() ? kTrue : 0;
      return true;
    case 15:
      return MakeString(kMixerSongSettingsBackingName, value);
    case 16:
      value.vt = VT_UI1;
      value.bVal = static_cast<BYTE>(map.GetPartVolume(kBackingPart, -1));
      return true;
    default: {
      const ArrayKey key = MakeArrayKey(map, index);
      if (!key.length) return false;
      std::vector<int> values;
      for (int i = 0; i < key.length; ++i) values.push_back(key.get(i));
      return MakeArray(key.elementType, values, value);
    }
  }
}

int ApplySettingValue(CTrackMap& map, int index, const VARIANT& value) {
  switch (index) {
    case 0: {
      std::vector<int> bytes;
      // Both the length and the leading count must fit before the map is touched.
      if (!ReadArray(value, VT_UI1, bytes) || bytes.size() != 4 || bytes[0] != 3) return 0;
      return map.SetSourcePriority({bytes[1], bytes[2], bytes[3]});
    }
    case 13:
      if (value.vt != VT_UI1) return 0;
      return map.SetMasterPartVolume(value.bVal);
    case 14:
      if (value.vt != VT_BOOL) return 0;
      return map.SetMasterMute(value.boolVal ? 1 : 0);
    case 16:
      if (value.vt != VT_UI1) return 0;
      return map.SetPartVolume(kBackingPart, -1, value.bVal);
    default: {
      // Keys that are only built end here too: their length is 0, so the answer is 0 and the map
      // is unchanged.
      const ArrayKey key = MakeArrayKey(map, index);
      std::vector<int> values;
      if (!key.length || !ReadArray(value, key.elementType, values) ||
          values.size() != static_cast<std::size_t>(key.length))
        return 0;
      // Solos need a rule across elements, which the plain loop below cannot apply.
      if (index == 7 || index == 11) return ApplySolos(key, values);
      // A refused element does not stop the loop. The others are still applied, so 0 can mean a
      // partly applied value.
      int result = 1;
      for (int i = 0; i < key.length; ++i)
        if (!key.set(i, values[static_cast<std::size_t>(i)])) result = 0;
      return result;
    }
  }
}

bool SettingValuesEqual(const VARIANT& a, const VARIANT& b) {
  // The current track is built as VT_UI4, so a copy that comes back as VT_I4 can still compare
  // equal.
  auto type = [](VARTYPE vt) { return vt == VT_UI4 ? static_cast<VARTYPE>(VT_I4) : vt; };
  if (type(a.vt) != type(b.vt)) return false;
  if ((a.vt & VT_ARRAY) && (b.vt & VT_ARRAY)) {
    const SAFEARRAY* x = a.parray;
    const SAFEARRAY* y = b.parray;
    // A missing array equals only another missing one.
    if (!x || !y) return x == y;
    if (SafeArrayGetDim(x) != SafeArrayGetDim(y) || SafeArrayGetElemsize(x) != SafeArrayGetElemsize(y)) return false;
    std::size_t count = 1;
    for (UINT d = 1; d <= SafeArrayGetDim(x); ++d) {
      LONG xl = 0, xh = 0, yl = 0, yh = 0;
      SafeArrayGetLBound(x, d, &xl);
      SafeArrayGetUBound(x, d, &xh);
      SafeArrayGetLBound(y, d, &yl);
      SafeArrayGetUBound(y, d, &yh);
      // Equal sizes are not enough: bounds 0 to 3 and 1 to 4 count as different arrays.
      if (xl != yl || xh != yh) return false;
      // The product over all dimensions is the element count. A vector of 32 VT_BOOL elements
      // gives 32 elements of 2 bytes, so 64 bytes are compared.
      count *= static_cast<std::size_t>(xh - xl + 1);
    }
    void* xd = nullptr;
    void* yd = nullptr;
    SafeArrayAccessData(const_cast<SAFEARRAY*>(x), &xd);
    SafeArrayAccessData(const_cast<SAFEARRAY*>(y), &yd);
    const bool same = std::memcmp(xd, yd, count * SafeArrayGetElemsize(x)) == 0;
    SafeArrayUnaccessData(const_cast<SAFEARRAY*>(x));
    SafeArrayUnaccessData(const_cast<SAFEARRAY*>(y));
    return same;
  }
  switch (type(a.vt)) {
    case VT_EMPTY: case VT_NULL: return true;
    // VT_BOOL shares its 16 bits with iVal in the union, so one comparison serves both types.
    case VT_I2: case VT_BOOL: return a.iVal == b.iVal;
    case VT_I4: case VT_DISPATCH: case VT_ERROR: case VT_UNKNOWN: return a.lVal == b.lVal;
    case VT_UI1: return a.bVal == b.bVal;
    case VT_R4: return !(a.fltVal < b.fltVal) && !(a.fltVal > b.fltVal);
    case VT_R8: return !(a.dblVal < b.dblVal) && !(a.dblVal > b.dblVal);
    case VT_BSTR: {
      // The length is in bytes, so text after an embedded null is compared too. A null BSTR has
      // length 0 and therefore equals an empty string.
      const UINT length = SysStringByteLen(a.bstrVal);
      return length == SysStringByteLen(b.bstrVal) &&
             (length == 0 || std::memcmp(a.bstrVal, b.bstrVal, length) == 0);
    }
    // Types not listed count as different even when their contents agree.
    default: return false;
  }
}

}  // namespace mixer
