/*
 * Runs one plug-in over the selected parts of a song and writes its changes back. ShowProperties
 * connects the item offline, shows its pages and, on OK, goes on to ApplyEdit, which takes the
 * song's locks and loops over the units that the variants collect. For each unit the plug-in gets
 * up to three processing calls on two event lists, whose nodes are merged and either written by
 * WriteUnit or given to the caller.
 */
#include "pluginhost/clients/CPluginWrapper.h"

#include "platform/sys/CodePage.h"
#include "platform/sys/MessageBox.h"
#include "player/client/CMPGuards.h"

#include <algorithm>

namespace pluginclients {

namespace {

constexpr DWORD kBlockEvents = MPEVENT_ALL_MASK;
constexpr DWORD kSelectedBlockEvents = MPFILTER_SELECTED | MPEVENT_ALL_MASK;
constexpr DWORD kLinkBlock = 4;

void ShowCommandFailure() { sys::MessageBox(kIdpCommandFailure, "The command failed.", "Zolm", sys::MB_OK); }

} // namespace

CPluginWrapper::CPluginWrapper(COMPSDoc* doc, std::string clsid)
    : m_doc(doc), m_group(std::make_unique<CPluginGroup>(this)), m_clsid(std::move(clsid)) {
  for (const char* key : kWrapperPluginKeys) m_group->LoadFromRegistry(key);
}

CPluginWrapper::~CPluginWrapper() = default;

HRESULT CPluginWrapper::QueryOwnerInterface(REFIID iid, void** object) {
  return m_doc ? m_doc->QueryHostInterface(iid, object) : E_NOINTERFACE;
}

HRESULT CPluginWrapper::OutputEvent(tagMPEVENT* event, _MPASYNC_MODE mode) {
  return m_doc && m_doc->Output(event, mode) ? S_OK : E_FAIL;
}

bool CPluginWrapper::ShowProperties() {
  CPluginItem* item = m_group->ConnectByClsid(m_clsid, MPMODE_OFFLINE);
  if (!item) {
    ShowCommandFailure();
    return false;
  }
  com::ComPtr<IUnknown> pages;
  const bool hasPages = SUCCEEDED(item->plugin->QueryInterface(kIidSpecifyPropertyPages, pages.PutVoid())) && pages;
  pages = nullptr;
  if (!hasPages) {
    m_group->Connected().Remove(item);
    ShowCommandFailure();
    return false;
  }
  ShowPagesAndApply(*item);
  m_group->Connected().Remove(item);
  return true;
}

bool CPluginWrapper::ShowPagesAndApply(CPluginItem& item) {
  // Without a dialog this counts as a cancel: no state is saved and no edit applied.
  if (!m_dialog || !m_dialog->RunModal(item, *this)) return false;
  m_group->SavePluginState(item);
  ApplyEdit(item);
  return true;
}

bool CPluginWrapper::Process(CPluginItem& item, CLockedEventList& list, DWORD phase,
                             const MPWINDOW& window) {
  // An item connected for play has flags 85 (0x55), and 0x55 & 0x80 is 0, so it gets no call.
  // Offline flags of 128 share bit 0x80 with all three phases and pass.
  if (!item.processing || (item.queueFlags & phase) == 0) return false;
  MPWINDOW w = window;
  w.stageFlags = phase;
  if (w.timeFormat != item.timeFormat) {
    const auto to = static_cast<_MPTIME_FORMAT>(item.timeFormat);
    const auto from = static_cast<_MPTIME_FORMAT>(w.timeFormat);
    LONGLONG start = 0;
    LONGLONG end = 0;
    if (!m_doc->ConvertTime(w.from, from, w.timeContext, start, to, w.timeContext) ||
        !m_doc->ConvertTime(w.thru, from, w.timeContext, end, to, w.timeContext))
      return false;
    w.from = start;
    w.thru = end;
    w.timeFormat = item.timeFormat;
  }
  HRESULT hr = E_FAIL;
  {
    // The section stays held during the call, and the window is stored in the list first, so that
    // the plug-in's calls on the list meet the phase and time format it was given.
    sys::CriticalSectionLock lock(list.Section());
    list.Window() = w;
    hr = item.processing->MPProcess(list.EventList(), &list.Window());
  }
  list.FoldPending();
  return SUCCEEDED(hr);
}

void CPluginWrapper::ApplyEdit(CPluginItem& item,
                               std::vector<std::unique_ptr<CLockedEventList>>* output) {
  // The steps below use m_doc unchecked, so this test covers the unit hooks and WriteUnit too.
  if (!m_doc) return;
  // The song lock cannot turn a shared hold into an exclusive one on the same thread, so the
  // exclusive hold with the undo step comes first; the read guard then nests inside it.
  std::unique_ptr<CMPWriteGuard> write;
  if (!m_noUndoStep) {
    write = std::make_unique<CMPWriteGuard>(m_doc, sys::WideFromLegacy(item.displayName));
    if (!write->Held()) return;
  }
  CMPReadGuard read(m_doc);
  if (!read.Held()) {
    if (write) m_doc->Unlock(1);
    return;
  }
  CLockedEventList input(m_doc, 0);
  std::size_t index = 0;
  FirstUnit();
  for (;;) {
    auto list = std::make_unique<CLockedEventList>(m_doc, 0);
    EditUnit unit;
    if (!CollectUnit(index, *list, unit)) break;
    // The first pass runs on the input list, the second on the unit's own events. Nodes left in
    // input are merged only after the second pass, so that pass does not see them, and the third
    // starts with input empty. A failed pass ends the loop; units already written stay written.
    if (!Process(item, input, kPhaseInputStart, unit.window) ||
        !Process(item, *list, kPhaseUnit, unit.window))
      break;
    list->TakeNodesFrom(input);
    if (!Process(item, input, kPhaseInputEnd, unit.window)) break;
    list->TakeNodesFrom(input);
    if (output) {
      output->push_back(std::move(list));
    } else {
      WriteUnit(*list, unit);
    }
  }
  read.Release();
  if (write) m_doc->Unlock(1);
}

bool CPluginWrapper::ReadUnitBlock(DWORD track, DWORD block, EditUnit& unit) {
  unit.track = track;
  unit.block = block;
  if (!m_doc->GetBlock(track, block, unit.info, 0)) return false;
  if (unit.info.dwKind == kLinkBlock) return false;
  unit.window = MPWINDOW{};
  // Song ticks: start 1920 and length 960 give a window of 1920 to 2880, whereas InsertResult
  // takes event times as counted from the block's start.
  unit.window.from = unit.info.rtStart;
  unit.window.thru = unit.info.rtStart + unit.info.rtLength;
  unit.window.timeFormat = MPTIME_MUSIC;
  unit.window.timeContext = 0;
  return true;
}

void CPluginWrapper::WriteUnit(CLockedEventList& list, const EditUnit& unit) {
  // Deleted is tested before changed, so a song event that is both is only deleted. An inserted
  // node goes to the variant first and into the unit's block only if InsertResult declines it.
  for (const CLockedEventList::Node& node : list.Nodes()) {
    const std::uint16_t state = node.Committed();
    if (node.songBacked && (state & pluginhost::kNodeDeleted)) {
      m_doc->DeleteEvent(unit.track, unit.block, node.songHandle);
    } else if (node.songBacked && (state & pluginhost::kNodeChanged)) {
      tagMPEVENT changed = node.Event();  // shallow: the node keeps the data
      AdjustChangedEvent(changed);
      DWORD handle = node.songHandle;
      m_doc->SetEvent(unit.track, unit.block, handle, changed, 0xFFFF, false);
    } else if (!node.songBacked && (state & pluginhost::kNodeInserted)) {
      if (!InsertResult(unit, node.Event()))
        m_doc->InsertEvent(unit.track, unit.block, node.Event(), nullptr, false);
    }
  }
  list.Clear();
}

// ---- Block variant --------------------------------------------------------------------------

std::size_t CBlockPluginWrapper::FirstUnit() { return Document()->RebuildBlockIndex(); }

bool CBlockPluginWrapper::CollectUnit(std::size_t& index, CLockedEventList& list, EditUnit& unit) {
  COMPSDoc* doc = Document();
  const std::vector<SelectedBlock>& blocks = doc->SelectedBlocks();
  // The index moves past the unit before its events are read. With blocks A, link, C the calls
  // yield A (index 1), then C (index 3), then false. A block without events still yields a unit,
  // so the plug-in can insert into it.
  for (; index < blocks.size(); ++index) {
    if (!ReadUnitBlock(blocks[index].track, blocks[index].block, unit)) continue;
    ++index;
    DWORD event = 0;
    DWORD cursor = 0;
    tagMPEVENT e{};
    for (BOOL ok = doc->GetFirstEvent(unit.track, unit.block, event, e, cursor, kBlockEvents);
         ok && event; ok = doc->GetNextEvent(unit.track, unit.block, event, e, cursor, kBlockEvents)) {
      const bool added = list.AddSongEvent(event, e);
      // The walk's event is cleared whether or not it was added, because the list keeps a copy of
      // its own.
      ClearMPEvent(e);
      if (!added) return false;
    }
    return true;
  }
  return false;
}

bool CBlockPluginWrapper::InsertResult(const EditUnit& unit, const tagMPEVENT& event) {
  if (event.eStatus != MPWAVE) return false;
  COMPSDoc* doc = Document();
  _MPBLOCKINFO info = unit.info;
  info.pszName = nullptr;
  info.pUnkExtData = nullptr;
  info.rtStart = unit.info.rtStart + event.rtTime;
  // The new block covers the clip: its length is the clip's duration in ticks, at least 1.
  LONGLONG length = 1;
  LONGLONG startRef = 0;
  LONGLONG endTick = 0;
  // The clip's duration is in reference time, so it is added there and the sum turned back into
  // ticks. At 10000 units a tick, start 2400 is 24000000; a clip of 4800000 ends at 28800000,
  // which is tick 2880, so the length is 480. If a conversion fails the length stays 1.
  if (doc->ConvertTime(info.rtStart, MPTIME_MUSIC, 0, startRef, MPTIME_REFERENCE, 0) &&
      doc->ConvertTime(startRef + (event.MPWaveFile.rtSampleEnd - event.MPWaveFile.rtSampleStart),
                       MPTIME_REFERENCE, 0, endTick, MPTIME_MUSIC, 0))
    length = std::max<LONGLONG>(1, endTick - info.rtStart);
  info.rtLength = length;
  info.eTimeFormat = MPTIME_MUSIC;
  DWORD block = 0;
  if (!doc->InsertBlock(unit.track, block, info)) return true;
  tagMPEVENT wave = event;
  // The new block already starts at the event's position: with the unit at 1920 and the event at
  // 480 it begins at 2400, so the event sits at 0 inside it.
  wave.rtTime = 0;
  doc->InsertEvent(unit.track, block, wave, nullptr, false);
  return true;
}

// ---- Event variant --------------------------------------------------------------------------

std::size_t CEventPluginWrapper::FirstUnit() {
  // CollectUnit reads the list made here, so this call must come first; ApplyEdit ignores the
  // count.
  COMPSDoc* doc = Document();
  doc->CollectSelectedEvents();
  return doc->SelectedEvents().size();
}

bool CEventPluginWrapper::CollectUnit(std::size_t& index, CLockedEventList& list, EditUnit& unit) {
  COMPSDoc* doc = Document();
  const std::vector<SelectedBlockEvents>& blocks = doc->SelectedEvents();
  for (; index < blocks.size(); ++index) {
    if (!ReadUnitBlock(blocks[index].track, blocks[index].block, unit)) continue;
    ++index;
    DWORD event = 0;
    DWORD cursor = 0;
    tagMPEVENT e{};
    for (BOOL ok = doc->GetFirstEvent(unit.track, unit.block, event, e, cursor, kSelectedBlockEvents);
         ok && event;
         ok = doc->GetNextEvent(unit.track, unit.block, event, e, cursor, kSelectedBlockEvents)) {
      // An event that is not selected counts as added, so the walk goes on; a false here would end
      // the whole edit.
      const bool take = (e.dwState & MPSTATE_SELECTED) != 0;
      const bool added = !take || list.AddSongEvent(event, e);
      ClearMPEvent(e);
      if (!added) return false;
    }
    return true;
  }
  return false;
}

} // namespace pluginclients
