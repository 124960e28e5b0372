#pragma once
// CSynthList: the loaded instruments of one host object, in list order. The UI thread owns the
// list and changes it; the audio thread reads an immutable snapshot of it that every change
// publishes with one atomic swap. A removed entry is freed only after the audio thread has
// left the snapshot that still named it, so the audio thread never waits for the UI and never
// sees a half-made change.
//
// Saved form: the storage stream "SYNTHTABLE" (an object archive: count, then each entry as a
// CSynthTable) and per entry n the stream "SYNTHSTREAM-n" with the instrument's own settings.

#include "platform/com/Storage.h"
#include "platform/vst2/Vst2Types.h"
#include "player/AudioBlock.h"
#include "player/PlayerInterfaces.h"
#include "plugins/synthhost/SynthInfo.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace synthhost {

class CMyDoc;
class CSynthTable;

class CSynthList {
 public:
  /// The list of `owner` (may be null: a list that restores nothing).
  explicit CSynthList(CMyDoc* owner);
  /// Unloads and frees every entry. [UI thread]
  ~CSynthList();
  CSynthList(const CSynthList&) = delete;
  CSynthList& operator=(const CSynthList&) = delete;

  /// Loads `info` at `sampleRate` and `blockSize` with a port of its own and appends it; false
  /// (nothing appended) when the instrument does not load. [UI thread]
  bool Create(const SynthInfo& info, DWORD sampleRate, DWORD blockSize);
  /// Removes and frees the entry at `index` (ignored when out of range). [UI thread]
  void Remove(int index);
  /// Removes and frees every entry. [UI thread]
  void RemoveAll();
  int GetCount() const { return static_cast<int>(m_entries.size()); }
  /// Shows or hides every open editor window with `command`. [UI thread]
  void ShowAllEditors(UINT command);
  /// The entry at `index`, or null. [UI thread]
  CSynthTable* At(int index) const {
    return index >= 0 && index < GetCount() ? m_entries[static_cast<std::size_t>(index)].get() : nullptr;
  }

  /// Hands the block's event list to every instrument. [audio thread; no allocation]
  void DeliverEvents(IMPEventList* list, const void* window);
  /// Renders every instrument into `block`: VST instruments take consecutive buffers from 0.
  /// An instrument in a format change is skipped, keeping the buffers of those after it.
  /// Then the time info advances by one block. [audio thread; no allocation]
  void RenderAll(const AudioBlockRecord& block);
  /// Applies the format to every entry; E_FAIL when any failed (the others still changed).
  /// [UI thread]
  HRESULT SetFormatAll(DWORD sampleRate, DWORD blockSize);
  /// True when a loaded VST instrument is fed by `portId`. [UI thread]
  bool HasVstPort(DWORD portId) const;

  /// Writes the list into `storage`; E_FAIL when a stream cannot be made or written. [UI thread]
  HRESULT Save(IStorage* storage);
  /// Replaces the list by the one stored in `storage`. A broken table answers E_FAIL and
  /// leaves the list as it was. Entries whose instrument is missing or fails stay in the list
  /// unloaded and are saved back as they were read. [UI thread]
  HRESULT Load(IStorage* storage);

  /// The time info the list's VST instruments see.
  vst2::VstTimeInfo* TimeInfo() { return &m_timeInfo; }

 private:
  struct Snapshot {
    std::vector<CSynthTable*> entries;
  };
  /// The snapshot the audio thread may read during one call; leaves it when it ends.
  class AudioScope;

  /// Publishes `m_entries` as the new snapshot, waits until the audio thread left the old one,
  /// then frees it and `retired`. [UI thread]
  void Publish(std::vector<std::unique_ptr<CSynthTable>> retired);

  CMyDoc* m_owner;
  std::vector<std::unique_ptr<CSynthTable>> m_entries;
  std::atomic<Snapshot*> m_live{nullptr};
  std::atomic<Snapshot*> m_inUse{nullptr};  ///< the snapshot the audio thread reads now
  vst2::VstTimeInfo m_timeInfo;
  /// The host's format as the list last applied it, for the time info. [written UI, read audio]
  std::atomic<DWORD> m_sampleRate;
  std::atomic<DWORD> m_blockSize;
};

} // namespace synthhost
