/*
 * Builds a table of controller assignments and turns incoming control changes into calls on mixer
 * units. Init fills m_groups with defaults, lets the stored set overwrite single items, then
 * flattens the enabled ones into a sorted index. ApplyEvents looks each event up there by port,
 * channel and controller. m_groups stays with the UI thread; only m_index crosses to the player's
 * thread, under m_indexLock. The index holds raw unit pointers, so Clear or a new Init has to come
 * before those units go away.
 */
#include "plugins/mixer/CRemoteMap.h"

#include "plugins/mixer/CMixer.h"
#include "plugins/mixer/ControlChangeWalk.h"
#include "plugins/mixer/MixerStorage.h"
#include "platform/com/WideText.h"
#include "platform/storage/MemoryStream.h"
#include "platform/storage/StorageApi.h"

#include <algorithm>
#include <map>

namespace mixer {

namespace {

struct ParamRow {
  DWORD flag;
  DWORD sendIndex;
  BYTE controller;
};

// These eight rows come first for kinds that have sends, so a send's row number is its sendIndex,
// plus 4 for kParamAuxSend.
constexpr ParamRow kSendRows[] = {
    {kParamEffSend, 0, 91}, {kParamEffSend, 1, 93}, {kParamEffSend, 2, 94}, {kParamEffSend, 3, 0},
    {kParamAuxSend, 0, 0},  {kParamAuxSend, 1, 0},  {kParamAuxSend, 2, 0},  {kParamAuxSend, 3, 0},
};

// The used rows of each kind in table order (CH, EFF, BUS, AUX, MASTER).
std::vector<ParamRow> RowsOf(int kind) {
  // A row's position here is also the name of its stream in the file and the result of RowOf.
  // Reordering or inserting rows would make existing files load into the wrong parameters.
  std::vector<ParamRow> rows;
  switch (kind) {
    case kUnitCh:
      rows.assign(std::begin(kSendRows), std::end(kSendRows));
      rows.insert(rows.end(), {{kParamSolo, 0, 0}, {kParamMute, 0, 12}, {kParamPan, 0, 10}, {kParamFader, 0, 7}});
      break;
    case kUnitEff:
      rows.assign(std::begin(kSendRows), std::end(kSendRows));
      // Both pan sides default to the same controller, so once both are enabled on one port and
      // channel a single event moves the two.
      rows.insert(rows.end(), {{kParamMute, 0, 12}, {kParamPanLeft, 0, 10}, {kParamPanRight, 0, 10}, {kParamFader, 0, 7}});
      break;
    case kUnitBus:
      rows = {{kParamMute, 0, 12}, {kParamPan, 0, 10}, {kParamFader, 0, 7}};
      break;
    case kUnitAux:
      rows = {{kParamMute, 0, 12}, {kParamFader, 0, 7}};
      break;
    case kUnitMaster:
      rows = {{kParamMute, 0, 12}, {kParamBalance, 0, 10}, {kParamFader, 0, 7}};
      break;
    default:
      break;
  }
  return rows;
}

constexpr int kTableKinds[] = {kUnitCh, kUnitEff, kUnitBus, kUnitAux, kUnitMaster};

// Lets Row return a reference even when nothing matches.
const std::vector<CRemoteItem> kNoRow;

// The file is outside data that the mixer only reads: it is opened read-only, so a
// write-protected file is read too, and its "LATEST" set is copied into memory.
com::ComPtr<IStorage> CopyLatestToMemory(const std::string& path) {
  com::ComPtr<IStorage> file;
  const std::wstring wide = com::FromUtf8(path);
  if (FAILED(StgOpenStorage(wide.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, file.Put())))
    return {};
  com::ComPtr<IStorage> latest;
  // Compound storage requires exclusive sharing for a child storage, even when it is only read.
  if (FAILED(file->OpenStorage(L"LATEST", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, latest.Put())))
    return {};
  com::ComPtr<IStream> memory;
  com::ComPtr<IStorage> copy;
  if (FAILED(storage::CreateMemoryStream(memory.Put())) ||
      FAILED(storage::StgCreateDocfileOnStream(memory.Get(), kCreateMode, copy.Put())) ||
      FAILED(latest->CopyTo(0, nullptr, nullptr, copy.Get())))
    return {};
  return copy;
}

}  // namespace

std::uint64_t CRemoteMap::Key(DWORD port, BYTE channel, BYTE controller) {
  // The channel fills bits 0-7, the controller bits 8-15 and the port the bits above, so no two
  // combinations collide. Port 2, controller 7, channel 3 gives 0x20703.
  return (std::uint64_t{port} << 16) | channel | (std::uint64_t{controller} << 8);
}

void CRemoteMap::Init(const CMixer& mixer, const std::string& path, const std::vector<MidiPortName>& ports) {
  // Defaults must come first: LoadLatest only overwrites rows that exist, so stored units beyond
  // the mixer's count are not read.
  BuildDefaults(mixer);
  if (!path.empty()) LoadLatest(path, ports);
  std::unique_ptr<Index> index = BuildIndex(mixer);
  {
    // File reading and index building are done by now, so the player's thread can wait here only
    // for a pointer swap.
    std::lock_guard guard(m_indexLock);
    m_index.swap(index);
  }
  // The old index is freed here, outside the lock.
}

void CRemoteMap::Clear() {
  std::unique_ptr<Index> old;
  {
    // Waits for a running ApplyEvents to finish; after the swap no event reaches the old targets.
    std::lock_guard guard(m_indexLock);
    m_index.swap(old);
  }
  m_groups.clear();
}

void CRemoteMap::BuildDefaults(const CMixer& mixer) {
  m_groups.clear();
  for (int kind : kTableKinds) {
    Group group;
    group.kind = kind;
    const std::vector<ParamRow> rows = RowsOf(kind);
    for (int unit = 0; unit < mixer.GetUnitCount(kind); ++unit) {
      std::vector<CRemoteItem> items;
      // The fourth value is `enabled`, so defaults move nothing until the stored set switches them
      // on. Channels wrap at 16: unit 17 gets channel 1.
      for (const ParamRow& row : rows)
        items.push_back({0, static_cast<BYTE>(unit & 15), row.controller, 0, row.flag, row.sendIndex});
      group.rows.push_back(std::move(items));
    }
    m_groups.push_back(std::move(group));
  }
}

void CRemoteMap::LoadLatest(const std::string& path, const std::vector<MidiPortName>& ports) {
  com::ComPtr<IStorage> latest = CopyLatestToMemory(path);
  if (!latest) return;

  // Stored port ids are mapped by name onto the ports the application has now.
  std::map<DWORD, DWORD> portIds;
  if (com::ComPtr<IStorage> devices = OpenChildStorage(latest.Get(), "DEVICE")) {
    // Entries are numbered without gaps: the first missing number ends the list, while an
    // unreadable entry is only skipped.
    for (int n = 0;; ++n) {
      com::ComPtr<IStream> entry = OpenChildStream(devices.Get(), std::to_string(n));
      if (!entry) break;
      DWORD id = 0;
      std::string name;
      if (FAILED(LoadArchive(entry.Get(), [&](CArchive& ar) { ar >> id >> name; }))) continue;
      auto match = std::find_if(ports.begin(), ports.end(), [&](const MidiPortName& p) { return p.name == name; });
      // emplace keeps the first mapping when a stored id occurs twice.
      if (match != ports.end()) portIds.emplace(id, match->id);
    }
  }

  for (Group& group : m_groups) {
    for (std::size_t unit = 0; unit < group.rows.size(); ++unit) {
      com::ComPtr<IStorage> row = OpenChildStorage(latest.Get(), KindStorageWord(group.kind) + std::to_string(unit));
      if (!row) continue;
      std::vector<CRemoteItem>& items = group.rows[unit];
      for (std::size_t r = 0; r < items.size(); ++r) {
        com::ComPtr<IStream> stream = OpenChildStream(row.Get(), std::to_string(r));
        if (!stream) continue;
        // Reading into a copy keeps the default whole if the stream breaks off halfway. The flag
        // and sendIndex are not read; they stay as the row table gave them.
        CRemoteItem stored = items[r];
        if (FAILED(LoadArchive(stream.Get(), [&](CArchive& ar) {
              ar >> stored.port >> stored.enabled >> stored.channel >> stored.controller;
            })))
          continue;
        auto mapped = portIds.find(stored.port);
        // A port whose name is not present now falls back to id 0, and the assignment keeps its
        // enabled state.
        stored.port = mapped == portIds.end() ? 0 : mapped->second;
        items[r] = stored;
      }
    }
  }
}

std::unique_ptr<CRemoteMap::Index> CRemoteMap::BuildIndex(const CMixer& mixer) const {
  auto index = std::make_unique<Index>();
  for (const Group& group : m_groups) {
    const int units = mixer.GetUnitCount(group.kind);
    for (int unit = 0; unit < units && unit < static_cast<int>(group.rows.size()); ++unit)
      for (const CRemoteItem& item : group.rows[static_cast<std::size_t>(unit)])
        if (item.enabled && item.flag)
          index->push_back({Key(item.port, item.channel, item.controller), mixer.FindUnit(group.kind, unit),
                            item.flag, item.sendIndex});
  }
  // Several items may share a key; the stable sort keeps them in kind, unit and row order, which
  // is the order ApplyEvents applies them in.
  std::stable_sort(index->begin(), index->end(), [](const Target& a, const Target& b) { return a.key < b.key; });
  return index;
}

// For example, kParamFader of kUnitBus gives 2, after mute and pan.
int CRemoteMap::RowOf(int kind, DWORD flag, DWORD sendIndex) {
  const std::vector<ParamRow> rows = RowsOf(kind);
  for (std::size_t r = 0; r < rows.size(); ++r)
    if (rows[r].flag == flag && rows[r].sendIndex == sendIndex) return static_cast<int>(r);
  return -1;
}

// The reference points into m_groups, so it is valid only until the next Init or Clear.
const std::vector<CRemoteItem>& CRemoteMap::Row(int kind, int index) const {
  for (const Group& group : m_groups)
    if (group.kind == kind && index >= 0 && static_cast<std::size_t>(index) < group.rows.size())
      return group.rows[static_cast<std::size_t>(index)];
  return kNoRow;
}

bool CRemoteMap::ApplyTo(const Target& target, BYTE value) {
  CMixerUnit& unit = *target.unit;
  switch (target.flag) {
    // Switches split the controller range in half: 63 is off, 64 is on.
    case kParamSolo: unit.SetSolo(value >= 64, true); return true;
    case kParamMute: unit.SetMute(value >= 64, true); return true;
    case kParamEffSend: unit.SetSendLevel(kUnitEff, static_cast<int>(target.sendIndex), value); return true;
    case kParamAuxSend: unit.SetSendLevel(kUnitAux, static_cast<int>(target.sendIndex), value); return true;
    case kParamFader: unit.SetFader(value); return true;
    case kParamPan: unit.SetPan(value); return true;
    case kParamPanLeft: unit.SetPanLeft(value); return true;
    case kParamPanRight: unit.SetPanRight(value); return true;
    case kParamBalance: unit.SetBalance(value); return true;
    default: return false;
  }
}

HRESULT CRemoteMap::ApplyEvents(IMPEventList* list, bool& changed) {
  if (!list) return E_POINTER;
  // Held for the whole walk, since the targets found belong to the index that Init or Clear could
  // otherwise swap out and free.
  std::lock_guard guard(m_indexLock);
  return ForEachControlChange(list, [&](const tagMPEVENT& event, DWORD position) {
    // Before the first Init and after Clear there is no index, and events stay in the list
    // untouched.
    if (!m_index) return;
    const std::uint64_t key = Key(event.dwPortID, static_cast<BYTE>(event.dwCh & 15), event.byPost1);
    // The probe needs only its key, as the comparison looks at nothing else.
    auto range = std::equal_range(m_index->begin(), m_index->end(), Target{key, nullptr, 0, 0},
                                  [](const Target& a, const Target& b) { return a.key < b.key; });
    bool acted = false;
    // ApplyTo stands left of || on purpose: the other way round, the first success would keep the
    // remaining targets of the key from being applied.
    for (auto it = range.first; it != range.second; ++it) acted = ApplyTo(*it, event.byPost2) || acted;
    if (!acted) return;
    // Only ever set to true here, so the caller has to initialise it.
    changed = true;
    // Taken out of the list so that it is not played on.
    list->MPDeleteEvent(position);
  });
}

}  // namespace mixer
