// The track map's saved form: the "Trackmap" stream with the switches, the part counts and
// the value lists, and one stream per group, part, pickup and recording record beside it.
#include "plugins/mixer/CTrackMap.h"

#include "platform/archive/CArchiveException.h"
#include "plugins/mixer/MixerStorage.h"

#include <string>

namespace mixer {

namespace {

// Saves the track map to and loads it from a structured storage. Serialize handles the "Trackmap"
// stream, which carries the switches, value lists and record counts; SaveToStorage and
// LoadFromStorage call on the base class for it first and then go through the record streams. That
// order matters on load, because the counts size the part and pickup lists that the later walks
// fill. Streams are matched by name, base plus index, so both directions must use the same names.
// Groups are loaded ahead of the pickups and the record-arm pass, which both look into them.
constexpr const char* kTrackmapStream = "Trackmap";
/// No list of parts or pickups holds more than one entry per channel or slot.
constexpr DWORD kMaxListedRecords = 16;

std::string Numbered(const char* base, std::size_t index) { return base + std::to_string(index); }

// Layout is a DWORD count followed by that many 32-bit values, so {3, 5} is stored as 2, 3, 5.
// ReadList relies on it.
void WriteList(CArchive& ar, const std::vector<std::int32_t>& list) {
  ar << static_cast<DWORD>(list.size());
  for (std::int32_t value : list) ar << value;
}

// With `replace` false the values read are added behind those already in the list. The count is
// read before the clear, so an exception thrown while reading it leaves the list as it was.
void ReadList(CArchive& ar, std::vector<std::int32_t>& list, bool replace) {
  const DWORD count = ReadBoundedCount(ar, sizeof(std::int32_t), "track map list");
  if (replace) list.clear();
  for (DWORD i = 0; i < count; ++i) {
    std::int32_t value = 0;
    ar >> value;
    list.push_back(value);
  }
}

// The limit is inclusive: 16 passes, while 17 throws before AppendReset creates a single record
// for that list.
DWORD ReadRecordCount(CArchive& ar) {
  DWORD count = 0;
  ar >> count;
  if (count > kMaxListedRecords)
    throw CArchiveException(CArchiveException::badIndex, "track map part count " + std::to_string(count), 0);
  return count;
}

// Grows the list by `count` fresh records and keeps those already there. The records hold no
// stored data yet; LoadEach or LoadPickups fills them from their own streams.
template <class Record>
void AppendReset(std::vector<std::unique_ptr<Record>>& list, DWORD count) {
  for (DWORD i = 0; i < count; ++i) list.push_back(std::make_unique<Record>());
}

/// A record of a list of owned records (null for an empty slot) or of a fixed array.
template <class T>
T* RecordOf(std::unique_ptr<T>& slot) {
  return slot.get();
}
// A plain array element is its own record and never null. For a unique_ptr slot the overload above
// is more specialized and wins, so the same two walks serve owned lists and fixed arrays.
template <class T>
T* RecordOf(T& record) {
  return &record;
}

/// Saves each record under `base` and its index (empty slots write nothing); the first
/// failure ends the walk.
template <class Records>
HRESULT SaveEach(IStorage* storage, const char* base, Records& records) {
  std::size_t i = 0;
  for (auto& slot : records) {
    if (auto* record = RecordOf(slot))
      if (const HRESULT hr = record->SaveToStorage(storage, Numbered(base, i).c_str()); FAILED(hr)) return hr;
    // The index moves on past an empty slot too, so a stream number is the slot's position: with
    // slot 1 empty, the guide parts write "GuidePartInfo0" and "GuidePartInfo2".
    ++i;
  }
  return S_OK;
}

/// Resets each record and reads it from its stream.
template <class Records>
HRESULT LoadEach(IStorage* storage, const char* base, Records& records) {
  std::size_t i = 0;
  for (auto& slot : records) {
    if (auto* record = RecordOf(slot)) {
      record->Reset();
      // A failure leaves the records before this one loaded, this one reset and perhaps partly
      // read, and the rest untouched.
      if (const HRESULT hr = record->LoadFromStorage(storage, Numbered(base, i).c_str()); FAILED(hr)) return hr;
    }
    ++i;
  }
  return S_OK;
}

}  // namespace

// The stream has no field names, so both branches must keep the same fields, widths and order.
// Three part counts come before the four lists and two pickup counts after them.
void CTrackMap::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << pickupIndication << midiRecording << audioRecording << inputMode << std::int32_t{0}
       << static_cast<DWORD>(m_guideParts.size()) << static_cast<DWORD>(m_playParts.size())
       << static_cast<DWORD>(m_recParts.size());
    WriteList(ar, m_freeChannels);
    WriteList(ar, m_partnerGroups);
    WriteList(ar, m_freeAudioGroups);
    WriteList(ar, m_priority);
    ar << static_cast<DWORD>(m_melodyPickups.size()) << static_cast<DWORD>(m_userPickups.size());
    return;
  }
  // Takes up the constant 0 written after inputMode. The value is dropped, but skipping the read
  // would shift each later field by four bytes.
  std::int32_t reserved = 0;
  ar >> pickupIndication >> midiRecording >> audioRecording >> inputMode >> reserved;
  AppendReset(m_guideParts, ReadRecordCount(ar));
  AppendReset(m_playParts, ReadRecordCount(ar));
  AppendReset(m_recParts, ReadRecordCount(ar));
  ReadList(ar, m_freeChannels, false);
  ReadList(ar, m_partnerGroups, false);
  ReadList(ar, m_freeAudioGroups, false);
  // Only the priority list is replaced; the three lists before it are appended to.
  ReadList(ar, m_priority, true);
  AppendReset(m_melodyPickups, ReadRecordCount(ar));
  AppendReset(m_userPickups, ReadRecordCount(ar));
}

HRESULT CTrackMap::SaveToStorage(IStorage* storage) {
  HRESULT hr = CMixerObject::SaveToStorage(storage, kTrackmapStream);
  // A failure of the main stream is reported as plain E_FAIL, while the record streams below pass
  // on their own codes.
  if (FAILED(hr)) return E_FAIL;
  for (int c = 0; c < kMidiGroupCount; ++c)
    if (FAILED(hr = m_midiGroups[c].SaveToStorage(storage, Numbered("MIDIGroupInfo", c).c_str()))) return hr;
  // The || chain stops at the first failure, with its code left in hr; streams written before it
  // are not undone here.
  if (FAILED(hr = SaveEach(storage, "AudioGroupInfo", m_audioGroups)) ||
      FAILED(hr = SaveEach(storage, "GuidePartInfo", m_guideParts)) ||
      FAILED(hr = m_backing.SaveToStorage(storage, "BackingPartInfo")) ||
      FAILED(hr = SaveEach(storage, "PlayAudioPartInfo", m_playParts)) ||
      FAILED(hr = SaveEach(storage, "RecAudioPartInfo", m_recParts)) ||
      FAILED(hr = m_master.SaveToStorage(storage, "MasterPartInfo")) ||
      FAILED(hr = SaveEach(storage, "MelodyPickup", m_melodyPickups)) ||
      FAILED(hr = m_rightPickup.SaveToStorage(storage, "RightPickup")) ||
      FAILED(hr = m_leftPickup.SaveToStorage(storage, "LeftPickup")) ||
      FAILED(hr = SaveEach(storage, "UserPickup", m_userPickups)) ||
      FAILED(hr = SaveEach(storage, "RecSetupInfo", m_recSetups)) ||
      FAILED(hr = m_template.SaveToStorage(storage, "AudioTemplate")) ||
      FAILED(hr = SaveEach(storage, "InputAudioChInfo", m_inputChannels)))
    return hr;
  return S_OK;
}

HRESULT CTrackMap::LoadFromStorage(IStorage* storage) {
  // Must come first: Serialize creates the part and pickup records that the walks below go
  // through. With empty lists they would read nothing and still succeed.
  if (FAILED(CMixerObject::LoadFromStorage(storage, kTrackmapStream))) return E_FAIL;
  ReadSongTracks();
  HRESULT hr = S_OK;
  for (int c = 0; c < kMidiGroupCount; ++c) {
    CMIDIGroupInfo& group = m_midiGroups[c];
    group.Reset(c);
    if (FAILED(hr = group.LoadFromStorage(storage, Numbered("MIDIGroupInfo", c).c_str()))) return hr;
    // Set after the load, so the index is the array position whatever the load left in it.
    group.index = c;
    // The tracks come from the song as it is now, found by the stored channel.
    BindSourceTracks(group, static_cast<DWORD>(group.channel));
  }
  for (int g = 0; g < kAudioGroupCount; ++g) {
    CAudioGroupInfo& group = m_audioGroups[g];
    // Reset gets the number from AudioGroupNumber, not the array position; the position goes into
    // `index` after the load.
    group.Reset(AudioGroupNumber(g));
    if (FAILED(hr = group.LoadFromStorage(storage, Numbered("AudioGroupInfo", g).c_str()))) return hr;
    group.index = g;
    BindAudioTrack(group);
  }
  if (FAILED(hr = LoadEach(storage, "GuidePartInfo", m_guideParts))) return hr;
  m_backing.Reset();
  if (FAILED(hr = m_backing.LoadFromStorage(storage, "BackingPartInfo")) ||
      FAILED(hr = LoadEach(storage, "PlayAudioPartInfo", m_playParts)) ||
      FAILED(hr = LoadEach(storage, "RecAudioPartInfo", m_recParts)))
    return hr;
  m_master.Reset();
  if (FAILED(hr = m_master.LoadFromStorage(storage, "MasterPartInfo"))) return hr;
  // Needs the MIDI groups loaded and bound, since a pickup finds its track through a group's
  // channel and namedTracks.
  if (FAILED(hr = LoadPickups(storage))) return hr;
  m_template.Reset();
  if (FAILED(hr = LoadEach(storage, "RecSetupInfo", m_recSetups)) ||
      FAILED(hr = m_template.LoadFromStorage(storage, "AudioTemplate")) ||
      FAILED(hr = LoadEach(storage, "InputAudioChInfo", m_inputChannels)))
    return hr;
  // A stereo pair's record state sits on the group the pair target names.
  for (auto& part : m_recParts) {
    // Both ends must be valid indices into m_audioGroups; a part with a negative partner or group
    // is passed over.
    if (part->partnerGroup < 0 || part->partnerGroup >= kAudioGroupCount || part->group < 0 ||
        part->group >= kAudioGroupCount)
      continue;
    CAudioGroupInfo& first = m_audioGroups[part->group];
    CAudioGroupInfo& second = m_audioGroups[part->partnerGroup];
    // A pair with neither side armed stays unarmed. Otherwise exactly one side ends up armed: if
    // both were and pairTarget is 0, `first` gets 1 and `second` 0.
    if (!first.recordArm && !second.recordArm) continue;
    first.recordArm = pairTarget ? 0 : 1;
    second.recordArm = pairTarget ? 1 : 0;
  }
  m_partsBuilt = 1;
  ApplyAllParts();
  // Reached only when each step succeeded; an early return leaves m_loaded as it was, though
  // records already read keep their new values.
  m_loaded = 1;
  return S_OK;
}

HRESULT CTrackMap::LoadPickups(IStorage* storage) {
  // A pickup takes the named track of its channel's group; a group without one stops the
  // loading of the pickups there.
  auto bind = [&](CGuidePartPickup& pickup, bool songPartFirst) {
    CMIDIGroupInfo* group = nullptr;
    // The first group with the channel wins. When none has it, the pickup keeps the trackId it was
    // loaded with and the loading goes on.
    for (CMIDIGroupInfo& g : m_midiGroups)
      if (g.channel == pickup.channel) {
        group = &g;
        break;
      }
    if (!group) return true;
    // With namedTracks {4, 7} a melody, right or left pickup takes 4 and a user pickup 7; with {0,
    // 7} both take 7. Zero means no track.
    const DWORD track = songPartFirst && group->namedTracks[0] ? group->namedTracks[0] : group->namedTracks[1];
    if (!track) return false;
    pickup.trackId = track;
    return true;
  };
  auto load = [&](CGuidePartPickup& pickup, const std::string& name, bool songPartFirst, bool& go) {
    // `go` is shared by all pickups below. Once a bind clears it, later pickups are neither reset
    // nor read, and the result is still S_OK.
    if (!go) return S_OK;
    pickup.Reset();
    const HRESULT hr = pickup.LoadFromStorage(storage, name.c_str());
    if (SUCCEEDED(hr)) go = bind(pickup, songPartFirst);
    return hr;
  };
  bool go = true;
  HRESULT hr = S_OK;
  for (std::size_t i = 0; i < m_melodyPickups.size(); ++i)
    if (FAILED(hr = load(*m_melodyPickups[i], Numbered("MelodyPickup", i), true, go))) return hr;
  if (FAILED(hr = load(m_rightPickup, "RightPickup", true, go)) ||
      FAILED(hr = load(m_leftPickup, "LeftPickup", true, go)))
    return hr;
  for (std::size_t i = 0; i < m_userPickups.size(); ++i)
    if (FAILED(hr = load(*m_userPickups[i], Numbered("UserPickup", i), false, go))) return hr;
  return S_OK;
}

}  // namespace mixer
