// The document's side of the song-stored settings: each key is written when the song holds
// another value, and a song's own value is applied to the track map in an undo step.
#include "plugins/mixer/CNerbMixerDocument.h"

#include "plugins/mixer/MixerSongSettings.h"
#include "player/ProjectValues.h"

namespace mixer {

namespace {

/// The language of the plug-in's texts.
constexpr const char* kResourceLanguage = "L1";
constexpr DWORD kSelectMask = 0x8000001F;
constexpr DWORD kSelectTimeFormat = 2;

/// The type a song's value of key `index` must have.
bool HasKeyType(int index, const VARIANT& value) {
  switch (index) {
    case 0: case 5: case 9: return value.vt == (VT_ARRAY | VT_UI1);
    case 2: return value.vt == VT_UI4;
    case 6: case 7: case 8: case 10: case 11: case 12: return value.vt == (VT_ARRAY | VT_BOOL);
    case 13: case 16: return value.vt == VT_UI1;
    case 14: return value.vt == VT_BOOL;
    default: return false;
  }
}

}  // namespace

bool CNerbMixerDocument::GetSongSetting(const GUID& key, VARIANT& value) {
  VARIANT shared{};
  if (FAILED(ReadProjectValue(GetParameters(), key, shared))) return false;
  // The read value is the player's own: only a copy is kept.
  const HRESULT hr = VariantCopy(&value, &shared);
  if (FAILED(hr)) {
    value.vt = VT_ERROR;
    value.scode = hr;
  }
  return true;
}

bool CNerbMixerDocument::SetSongSetting(const GUID& key, const VARIANT& value) {
  return SUCCEEDED(WriteProjectValue(GetParameters(), key, value));
}

int CNerbMixerDocument::StoreSetting(int index) {
  sys::CriticalSectionLock lock(DocumentLock());
  OwnedVariant mine, song;
  if (!BuildSettingValue(m_trackMap, index, LookupLanguage(kResourceLanguage), mine.value)) return 0;
  const GUID key = SettingsKey(index);
  if (GetSongSetting(key, song.value) && SettingValuesEqual(mine.value, song.value)) return 1;
  return SetSongSetting(key, mine.value) ? 1 : 0;
}

int CNerbMixerDocument::LoadSetting(int index) {
  const char* step = SettingLoadStep(index);
  if (!step) return 0;
  return InSongStep(step, [&] {
    OwnedVariant mine, song;
    if (!GetSongSetting(SettingsKey(index), song.value) || !HasKeyType(index, song.value)) return 0;
    // Without a value of its own (a priority without three entries, no current track) the
    // mixer takes nothing from the song.
    if (!BuildSettingValue(m_trackMap, index, LookupLanguage(kResourceLanguage), mine.value)) return 0;
    if (SettingValuesEqual(mine.value, song.value)) return 1;
    if (index == 2) return SelectSongCurrentTrack(song.value.ulVal);
    return ApplySettingValue(m_trackMap, index, song.value);
  });
}

int CNerbMixerDocument::SelectSongCurrentTrack(ULONG value) {
  // A value with bit 0x8000 names a track number; any other one the recording-set track of
  // channel value - 1.
  DWORD number = value & 0x7FFF;
  if (!(value & 0x8000)) {
    number = 0;
    for (DWORD n = 49; n <= 64 && !number; ++n)
      if (const TrackMapEntry* e = m_trackMap.FindEntryByNumber(n); e && e->Channel() + 1 == value) number = n;
    if (!number) return 0;
  }
  const TrackMapEntry* entry = m_trackMap.FindEntryByNumber(number);
  return entry && SelectTrack(entry->trackId) ? 1 : 0;
}

bool CNerbMixerDocument::SelectTrack(DWORD track) {
  const TrackMapEntry* entry = m_trackMap.FindEntry(track);
  if (!entry || !GetSongData()) return false;
  tagMPID id{track, 0, 0};
  if (FAILED(GetSongData()->MPSelect(MPDATA_TRACK, 0, kSelectMask, &id, 0, 0, kSelectTimeFormat))) return false;
  m_trackMap.SetCurrentTrackNumber(static_cast<std::int32_t>(entry->Number()));
  return true;
}

int CNerbMixerDocument::SyncSetting(int index) {
  switch (index) {
    case 0: case 2: case 5: case 6: case 8: case 9: case 10: case 12: case 13: case 14:
      if (!LoadSetting(index)) StoreSetting(index);
      return 1;
    case 7: case 11: case 16:
      if (!LoadSetting(index)) StoreSetting(index);
      StoreSetting(index == 7 ? 11 : index == 11 ? 7 : 5);
      return 1;
    default:
      return 0;
  }
}

int CNerbMixerDocument::SyncAllSettings() {
  int result = 0;
  for (int index = 0; index < kSettingsKeyCount; ++index) {
    if (SettingLoadStep(index) && (result = LoadSetting(index))) continue;
    result = StoreSetting(index);
  }
  return result;
}

int CNerbMixerDocument::StoreAllSettings() {
  int result = 0;
  for (int index = 1; index < kSettingsKeyCount; ++index)
    if (index != 2 && index != 15) result = StoreSetting(index);
  return result;
}

}  // namespace mixer
