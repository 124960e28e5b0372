/*
 * Reads the installed effects from the registry, finds out which channel counts they take, and
 * hands out records about them. GetEffectCount fills the list through Enumerate and then Probe,
 * and GetEffectInfo fails until that has happened. Probe creates the effect and offers it float
 * and 16-bit formats through Takes, adding the result to the entry's flags.
 */
#include "core/audio/CoreEffectList.h"

#include "platform/com/Border.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ComRuntime.h"
#include "platform/dmo/EffectFactory.h"
#include "platform/dmo/MediaObject.h"
#include "platform/registry/WinReg.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace core::audio {

namespace {

constexpr const char* kEffectKey = "Software\\Corvane\\FX";
// A class id in text form has 36 characters, hyphens included, plus two braces.
constexpr std::size_t kIdLength = 38;
// GetEffectInfo uses this one value as the smallest record size, for the cut of the name and for
// the size it reports, so the three stay in step.
constexpr DWORD kRecordHead = 24;

// The probe type: 16-bit integer (tag 1) or 32-bit float (tag 3) at 44100 Hz; the subtype
// stays PCM for both, as effects written against this list expect.
struct ProbeType {
  ProbeType(WORD tag, WORD channels) {
    MoInitMediaType(&type, sizeof(WAVEFORMATEX));
    type.majortype = MEDIATYPE_Audio;
    type.subtype = MEDIASUBTYPE_PCM;
    type.formattype = FORMAT_WaveFormatEx;
    // A failed allocation leaves pbFormat null, which Takes treats as a refusal.
    if (!type.pbFormat) return;
    WAVEFORMATEX format{};
    const WORD bytes = tag == WAVE_FORMAT_IEEE_FLOAT ? 4 : 2;
    format.wFormatTag = tag;
    format.nChannels = channels;
    format.nSamplesPerSec = 44100;
    // Float stereo gives 4 * 2 = 8 bytes per frame, 352800 bytes per second and 32 bits per
    // sample.
    format.nBlockAlign = static_cast<WORD>(bytes * channels);
    format.nAvgBytesPerSec = format.nBlockAlign * 44100u;
    format.wBitsPerSample = static_cast<WORD>(8 * bytes);
    std::memcpy(type.pbFormat, &format, sizeof(format));
  }
  ~ProbeType() { MoFreeMediaType(&type); }
  ProbeType(const ProbeType&) = delete;
  ProbeType& operator=(const ProbeType&) = delete;

  DMO_MEDIA_TYPE type{};
};

bool Takes(IMediaObject& effect, bool output, WORD tag, WORD channels, DWORD flags) {
  ProbeType probe(tag, channels);
  if (!probe.type.pbFormat) return false;
  // Just S_OK counts as acceptance; S_FALSE, though a success code, is a refusal. With flags 0 the
  // type is really set, with the test flag it is merely asked about.
  return (output ? effect.SetOutputType(0, &probe.type, flags) : effect.SetInputType(0, &probe.type, flags)) == S_OK;
}

com::ComPtr<IMediaObject> CreateEffect(const CLSID& clsid, DWORD flags) {
  com::ComPtr<IMediaObject> effect;
  if (flags & kEffectRegistered) {
    com::ComPtr<IEffectFactory> factory;
    if (SUCCEEDED(com::CreateInstance(clsid, factory)) && factory)
      factory->QueryInterface(IID_IMediaObject, effect.PutVoid());
  }
  // Reached without the registered flag, and also when the factory could not be created or gave no
  // media object.
  if (!effect) com::CreateInstance(clsid, effect);
  return effect;
}

} // namespace

DWORD CoreEffectList::Probe(const Entry& entry) {
  DWORD flags = entry.flags;
  com::ComPtr<IMediaObject> effect = CreateEffect(entry.clsid, entry.flags);
  // An effect that cannot be created stays in the list, with neither the mono nor the stereo bit.
  if (!effect) return flags;
  com::ComPtr<IMediaObjectInPlace> inPlace;
  effect->QueryInterface(IID_IMediaObjectInPlace, inPlace.PutVoid());
  WORD tag = WAVE_FORMAT_IEEE_FLOAT;
  // An in-place effect works in a single buffer, so asking about its input type is enough.
  if (inPlace) {
    if (Takes(*effect, false, WAVE_FORMAT_IEEE_FLOAT, 1, DMO_SET_TYPEF_TEST_ONLY)) {
      flags |= kEffectMono;
    } else if (Takes(*effect, false, WAVE_FORMAT_PCM, 1, DMO_SET_TYPEF_TEST_ONLY)) {
      flags |= kEffectMono;
      tag = WAVE_FORMAT_PCM;
    }
    // Stereo starts from the format that mono settled on. If mono was taken as PCM, float is not
    // tried again; if the tag is still float, PCM is the second try.
    if (Takes(*effect, false, tag, 2, DMO_SET_TYPEF_TEST_ONLY) ||
        (tag == WAVE_FORMAT_IEEE_FLOAT && Takes(*effect, false, WAVE_FORMAT_PCM, 2, DMO_SET_TYPEF_TEST_ONLY)))
      flags |= kEffectStereo;
  } else {
    // The input type is really set here, because an effect may judge its output type by the
    // current input.
    bool accepted = Takes(*effect, false, WAVE_FORMAT_IEEE_FLOAT, 1, 0);
    if (!accepted && Takes(*effect, false, WAVE_FORMAT_PCM, 1, 0)) {
      accepted = true;
      tag = WAVE_FORMAT_PCM;
    }
    if (accepted && Takes(*effect, true, tag, 1, DMO_SET_TYPEF_TEST_ONLY)) flags |= kEffectMono;
    accepted = Takes(*effect, false, tag, 2, 0);
    if (!accepted && tag == WAVE_FORMAT_IEEE_FLOAT && Takes(*effect, false, WAVE_FORMAT_PCM, 2, 0)) {
      accepted = true;
      tag = WAVE_FORMAT_PCM;
    }
    if (accepted && Takes(*effect, true, tag, 2, DMO_SET_TYPEF_TEST_ONLY)) flags |= kEffectStereo;
  }
  return flags;
}

void CoreEffectList::Enumerate() {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kEffectKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  for (DWORD index = 0;; ++index) {
    // Holds the 38 characters and the terminator. A longer key name returns an error other than
    // the end of the list and is skipped.
    char name[40];
    DWORD length = sizeof(name);
    const LONG result = RegEnumKeyEx(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (result == ERROR_NO_MORE_ITEMS) break;
    if (result != ERROR_SUCCESS || length != kIdLength) continue;
    const auto clsid = com::ParseGuid(std::string_view(name, length));
    if (!clsid) continue;
    HKEY effectKey = nullptr;
    if (RegOpenKeyEx(key, name, 0, KEY_READ, &effectKey) != ERROR_SUCCESS) continue;
    DWORD type = 0;
    DWORD bytes = 0;
    std::string display;
    // The byte count includes the terminator, so a count of 1 is an empty name.
    if (RegQueryValueEx(effectKey, "", nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS && type == REG_SZ && bytes > 1) {
      display.resize(bytes);
      if (RegQueryValueEx(effectKey, "", nullptr, &type, reinterpret_cast<BYTE*>(display.data()), &bytes) != ERROR_SUCCESS)
        display.clear();
      // Drops the terminator and anything after it, which the resize to the registry's byte count
      // had included.
      display.resize(std::strlen(display.c_str()));
    }
    RegCloseKey(effectKey);
    if (display.empty()) continue;
    m_entries.push_back({*clsid, kEffectRegistered, std::move(display)});
  }
  RegCloseKey(key);
}

HRESULT CoreEffectList::GetEffectCount(LONG* count) {
  if (!count) return E_POINTER;
  const HRESULT result = com::CallAtBorder([&] {
    // An empty result is not remembered: with no effects installed, each call reads the registry
    // again.
    if (m_entries.empty()) {
      Enumerate();
      for (Entry& entry : m_entries) {
        entry.flags = Probe(entry);
        // Probe has released its effect by now, so the library that served it can be unloaded
        // before the next one loads.
        CoFreeUnusedLibraries();
      }
    }
  });
  // A failure partway may leave entries that were never probed; clearing them makes the count 0
  // and lets the next call start afresh.
  if (FAILED(result)) m_entries.clear();
  *count = static_cast<LONG>(m_entries.size());
  return result;
}

HRESULT CoreEffectList::GetEffectInfo(LONG index, CoreEffectInfo* record, LONG recordSize, LONG* needed) {
  if (m_entries.empty()) return E_FAIL;
  if (index < 0 || static_cast<std::size_t>(index) >= m_entries.size()) return E_INVALIDARG;
  // Also keeps the subtraction below from wrapping around.
  if (record && recordSize < static_cast<LONG>(kRecordHead)) return E_INVALIDARG;
  const Entry& entry = m_entries[static_cast<std::size_t>(index)];
  if (record) {
    record->clsid = entry.clsid;
    record->flags = entry.flags;
    // A record size of 40 leaves 16 characters, so a 20-character name is cut to 16; a size of 24
    // gives an empty name.
    const std::size_t chars = std::min<std::size_t>(entry.name.size(), static_cast<std::size_t>(recordSize) - kRecordHead);
    char* name = reinterpret_cast<char*>(record) + offsetof(CoreEffectInfo, name);
    std::memcpy(name, entry.name.data(), chars);
    name[chars] = '\0';
  }
  // The size is for the whole name, 44 for 20 characters, even when the copy was cut. A caller can
  // pass a null record first to learn it.
  if (needed) *needed = static_cast<LONG>(entry.name.size() + kRecordHead);
  return S_OK;
}

HRESULT CoreEffectList::FreeEffectList() {
  m_entries.clear();
  return S_OK;
}

} // namespace core::audio
