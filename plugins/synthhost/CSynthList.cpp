/*
 * Owns the instruments in one vector and gives the audio calls a separate list of plain pointers
 * to them. Create, Remove, RemoveAll and Load change the vector first and then call Publish;
 * entries taken out must be handed to it as retired, because freeing them earlier would leave a
 * running audio call with dangling pointers. DeliverEvents and RenderAll read through an
 * AudioScope and only try each entry's render lock, skipping an entry that is busy. Save and Load
 * tie an entry to its state stream by its position in the list.
 */
#include "plugins/synthhost/CSynthList.h"

#include "platform/archive/ArchiveGuard.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/StreamBytes.h"
#include "platform/com/ComPtr.h"
#include "plugins/synthhost/CMyDoc.h"
#include "plugins/synthhost/CSynthCatalog.h"
#include "plugins/synthhost/CSynthTable.h"
#include "plugins/synthhost/VstHosting.h"

#include <chrono>
#include <string>
#include <thread>

namespace synthhost {

namespace {

constexpr DWORD kSynthListCreateMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kClassContext = 5;  // in-process or local server

std::wstring StateStreamName(int n) { return L"SYNTHSTREAM-" + std::to_wstring(n); }

} // namespace

// There is a single m_inUse slot, so only one scope may exist at a time: a nested or concurrent
// one would overwrite the announcement, and Publish could free a snapshot still being read.
class CSynthList::AudioScope {
 public:
  explicit AudioScope(CSynthList& list) : m_list(list) {
    // Announce the snapshot, then check it is still the live one: a writer that swapped in
    // between sees the announcement only of the old one and waits for it to go.
    do {
      m_snapshot = list.m_live.load(std::memory_order_acquire);
      // This store and the load below pair with the exchange and the load in Publish. Sequential
      // consistency ensures that at least one side sees the other; with weaker ordering both could
      // miss, and the snapshot would be freed while in use.
      list.m_inUse.store(m_snapshot, std::memory_order_seq_cst);
    } while (list.m_live.load(std::memory_order_seq_cst) != m_snapshot);
  }
  // Release order makes the reads done in this scope finish before Publish can see the slot change
  // and free the snapshot.
  ~AudioScope() { m_list.m_inUse.store(nullptr, std::memory_order_release); }
  AudioScope(const AudioScope&) = delete;
  AudioScope& operator=(const AudioScope&) = delete;
  const Snapshot* Get() const { return m_snapshot; }

 private:
  CSynthList& m_list;
  Snapshot* m_snapshot;
};

CSynthList::CSynthList(CMyDoc* owner)
    : m_owner(owner),
      m_timeInfo(InitialVstTimeInfo()),
      m_sampleRate(owner ? owner->SampleRate() : kDefaultSampleRate),
      m_blockSize(owner ? owner->BlockSize() : kDefaultBlockSize) {
  // An empty snapshot from the start lets the audio calls use the live pointer without a null
  // check.
  m_live.store(new Snapshot);
}

CSynthList::~CSynthList() {
  // Leaves an empty snapshot behind, which the next line frees. Audio calls must have stopped for
  // good by then, since m_live becomes null.
  RemoveAll();
  delete m_live.exchange(nullptr);
}

// Must not be called inside an AudioScope: the wait would be for the caller itself and would not
// end. The new snapshot is fully built before the swap, so the audio thread sees either the old
// list or the finished new one.
void CSynthList::Publish(std::vector<std::unique_ptr<CSynthTable>> retired) {
  auto* next = new Snapshot;
  next->entries.reserve(m_entries.size());
  for (const auto& entry : m_entries) next->entries.push_back(entry.get());
  Snapshot* old = m_live.exchange(next, std::memory_order_seq_cst);
  while (m_inUse.load(std::memory_order_seq_cst) == old) std::this_thread::sleep_for(std::chrono::microseconds(200));
  delete old;
  // The instruments are unloaded here, on the calling thread, after the wait has shown that no
  // audio call can still reach them.
  retired.clear();
}

bool CSynthList::Create(const SynthInfo& info, DWORD sampleRate, DWORD blockSize) {
  if (!m_owner) return false;
  // The instrument loads before it joins the list: the audio thread never waits for it.
  auto entry = std::make_unique<CSynthTable>(m_owner, sampleRate, blockSize, &m_timeInfo);
  // Connect chooses the hosting code by the kind in this record, so the record must be filled in
  // first.
  entry->Info() = info;
  // On failure the entry is destroyed here, and neither the vector nor the snapshot has changed.
  if (!entry->Connect(kClassContext, MPMODE_PLAY, true)) return false;
  m_entries.push_back(std::move(entry));
  Publish({});
  return true;
}

void CSynthList::Remove(int index) {
  if (index < 0 || index >= GetCount()) return;
  std::vector<std::unique_ptr<CSynthTable>> retired;
  // Moving the pointer out first means the erase destroys only an empty slot; the entry itself
  // lives until Publish frees it.
  retired.push_back(std::move(m_entries[static_cast<std::size_t>(index)]));
  m_entries.erase(m_entries.begin() + index);
  Publish(std::move(retired));
}

void CSynthList::RemoveAll() {
  std::vector<std::unique_ptr<CSynthTable>> retired = std::move(m_entries);
  m_entries.clear();
  Publish(std::move(retired));
}

void CSynthList::DeliverEvents(IMPEventList* list, const void* window) {
  AudioScope scope(*this);
  for (CSynthTable* entry : scope.Get()->entries) {
    // An entry whose lock is held, for example by SetFormat or a VST chunk call, gets no events
    // from this call; waiting would stall the audio thread.
    std::unique_lock<std::mutex> hold(entry->RenderLock(), std::try_to_lock);
    if (hold.owns_lock()) entry->DeliverEvents(list, window);
  }
}

void CSynthList::RenderAll(const AudioBlockRecord& block) {
  AudioScope scope(*this);
  std::uint32_t runningIndex = 0;
  for (CSynthTable* entry : scope.Get()->entries) {
    std::unique_lock<std::mutex> hold(entry->RenderLock(), std::try_to_lock);
    if (hold.owns_lock()) {
      entry->Render(block, runningIndex);
    } else {
      // Steps over the buffers the busy entry would have filled. With three VST instruments of two
      // outputs each and the middle one busy, the third still renders into buffers 4 and 5.
      runningIndex += entry->BuffersTaken();
    }
  }
  // One block passed for every instrument, at the rate the host runs.
  if (!scope.Get()->entries.empty()) {
    m_timeInfo.sampleRate = static_cast<double>(m_sampleRate.load(std::memory_order_relaxed));
    // With blocks of 512 the position runs 0, 512, 1024. It moves after rendering, so every
    // instrument sees the same position within a block, and it stands still while the list is
    // empty.
    m_timeInfo.samplePos += static_cast<double>(m_blockSize.load(std::memory_order_relaxed));
  }
}

HRESULT CSynthList::SetFormatAll(DWORD sampleRate, DWORD blockSize) {
  m_sampleRate.store(sampleRate, std::memory_order_relaxed);
  m_blockSize.store(blockSize, std::memory_order_relaxed);
  HRESULT result = S_OK;
  // A failing entry does not end the loop; the others still get the new format.
  for (const auto& entry : m_entries)
    if (FAILED(entry->SetFormat(sampleRate, blockSize))) result = E_FAIL;
  return result;
}

bool CSynthList::HasVstPort(DWORD portId) const {
  for (const auto& entry : m_entries)
    if (entry->Info().portId == portId && entry->IsLoadedVst()) return true;
  return false;
}

HRESULT CSynthList::Save(IStorage* storage) {
  if (!storage) return E_POINTER;
  com::ComPtr<IStream> table;
  if (FAILED(storage->CreateStream(L"SYNTHTABLE", kSynthListCreateMode, 0, 0, table.Put())) || !table) return E_FAIL;
  const archive::Result written = archive::Guard([&] {
    archive::StreamSink sink(table.Get());
    CArchive ar(sink);
    ar.WriteCount(m_entries.size());
    for (const auto& entry : m_entries) ar.WriteObject(entry.get());
    // Closed inside the guard, so an error while the archive is being finished also fails the
    // save.
    ar.Close();
  });
  if (!written) return E_FAIL;
  // The stream number is the list position: the first entry's state goes to "SYNTHSTREAM-0". Load
  // counts the same way, so table and streams must be written in the same order.
  for (int n = 0; n < GetCount(); ++n) {
    com::ComPtr<IStream> state;
    if (SUCCEEDED(storage->CreateStream(StateStreamName(n).c_str(), kSynthListCreateMode, 0, 0, state.Put())) && state &&
        FAILED(m_entries[static_cast<std::size_t>(n)]->SaveState(state.Get())))
      return E_FAIL;
  }
  return S_OK;
}

HRESULT CSynthList::Load(IStorage* storage) {
  if (!storage) return E_POINTER;
  com::ComPtr<IStream> table;
  if (FAILED(storage->OpenStream(L"SYNTHTABLE", nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, table.Put())) ||
      !table)
    return E_FAIL;
  // Entries collect here while m_entries stays untouched; if the table proves broken, those
  // already read are freed with this vector.
  std::vector<std::unique_ptr<CSynthTable>> read;
  const archive::Result result = archive::Guard([&] {
    archive::StreamSource source(table.Get());
    CArchive ar(source);
    // Every entry read is owned by the list: a reference to one read before would make two.
    ar.AllowObjectReferences(false);
    const DWORD count = ar.ReadCount();
    for (DWORD i = 0; i < count; ++i) {
      // Each entry needs at least its class reference and its fixed-size fields.
      ar.EnsureAvailable(2, "an instrument entry");
      CSynthTable* entry = nullptr;
      ar >> entry;
      if (!entry) throw CArchiveException(CArchiveException::badClass, "an empty instrument entry", ar.Position());
      read.emplace_back(entry);
    }
    ar.Close();
  });
  if (!result) return E_FAIL;
  // Without a catalogue the table is still read and checked, but its entries are dropped, the
  // present list stays and the answer is success.
  if (!m_owner || !m_owner->Catalog()) {
    read.clear();
    return S_OK;
  }
  for (std::size_t n = 0; n < read.size(); ++n) {
    CSynthTable& entry = *read[n];
    // The archive creates entries without owner, format or time info, so this must come before
    // Connect.
    entry.Attach(m_owner, m_owner->SampleRate(), m_owner->BlockSize(), &m_timeInfo);
    SynthInfo found;
    // Matches by name and kind, not by stored path, so a song finds its instrument even when the
    // module now lies in another folder.
    if (m_owner->Catalog()->FindByName(entry.Info().name, entry.Info().kind, found)) {
      // The catalogue describes the instrument; the song keeps its port and its editor facts.
      SynthInfo& info = entry.Info();
      found.portId = info.portId;
      found.portGuid = info.portGuid;
      found.editorWord = info.editorWord;
      found.placement = info.placement;
      found.kind = info.kind;
      info = found;
      // No new port is requested, because the entry keeps the one saved in the song. The result is
      // not checked: an entry that fails stays in the list unloaded.
      entry.Connect(kClassContext, MPMODE_PLAY, false);
    }
    com::ComPtr<IStream> state;
    // Must follow Connect: a loaded instrument takes the state at once, while an unloaded entry
    // keeps the bytes for the next save.
    if (SUCCEEDED(storage->OpenStream(StateStreamName(static_cast<int>(n)).c_str(), nullptr,
                                      STGM_READ | STGM_SHARE_EXCLUSIVE, 0, state.Put())) &&
        state)
      entry.LoadState(state.Get());
  }
  std::vector<std::unique_ptr<CSynthTable>> retired = std::move(m_entries);
  // Up to this point the old instruments were still loaded and playing beside the new ones;
  // Publish now frees them.
  m_entries = std::move(read);
  Publish(std::move(retired));
  // Editors that were open when the project was saved open again, hidden until the page shows
  // them, at their saved placement.
  for (const std::unique_ptr<CSynthTable>& entry : m_entries) {
    if (!entry->Info().editorWord || !entry->OpenEditor(m_owner->PageSite(), false)) continue;
    entry->Editor()->SetPlacement(entry->Info().placement);
  }
  return S_OK;
}

void CSynthList::ShowAllEditors(UINT command) {
  for (const std::unique_ptr<CSynthTable>& entry : m_entries)
    if (IEditorWindow* editor = entry->Editor()) editor->Show(command);
}

} // namespace synthhost
