#pragma once
// Data files written as one batch: each is written whole to a temporary file beside its target
// by the batch's writer threads while the caller goes on (which also make the content of a file
// written with its maker), its write-back to disk started; when the batch is published, the
// writers flush all of them side by side, then they replace their targets in the order written,
// each folder flushed once after the renames. A writer of many files waits neither for the
// creation of each file nor for the disk, and every target is still either as it was or wholly
// replaced, whenever the process dies.

#include "content/store/IPackageStore.h"
#include "platform/com/Stream.h"
#include "platform/storage/PendingFile.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace store {

class DataFileBatch {
 public:
  DataFileBatch() = default;
  DataFileBatch(const DataFileBatch&) = delete;
  DataFileBatch& operator=(const DataFileBatch&) = delete;
  /// Drops what was not published: the writes under way end, the temporary files go and the
  /// targets stay as they were.
  ~DataFileBatch();

  /// Takes a copy of the whole content of `stream` as the next content of the file at `path`,
  /// pending until Publish and written to its temporary file meanwhile; a pending write of the
  /// same path gives way to it. STG_E_INVALIDNAME, STG_E_INVALIDPOINTER, E_UNEXPECTED for an
  /// empty or unreadable stream, STG_E_FILENOTFOUND for a missing folder; a failure of the
  /// write itself shows at Publish. On failure an earlier pending write of the path stays.
  /// [any thread, one at a time]
  HRESULT Write(const std::string& path, IStream* stream);
  /// The same for `bytes`, taken over. [any thread, one at a time]
  HRESULT Write(const std::string& path, std::vector<std::uint8_t> bytes);
  /// The same for the content `make` makes, on a writer thread (or at Publish, which makes it
  /// again when it failed there); what `make` holds goes on the thread that made the content.
  /// E_INVALIDARG for an empty `make`. [any thread, one at a time]
  HRESULT Write(const std::string& path, DataFileMaker make);

  /// Waits for the writes under way and flushes the pending files to disk, then puts them in
  /// place in the order they were written; a file whose write or flush failed is written again
  /// first. S_OK, or the first failure (the codes of WriteStreamToFile up to the publication, or
  /// of storage::PendingFile::Publish), which leaves that file and the ones after it pending,
  /// their content kept, and their targets as they were. [any thread, one at a time]
  HRESULT Publish();

  /// How many files wait to be published.
  std::size_t PendingCount() const { return m_pending.size(); }

 private:
  struct Pending;

  /// Starts one more writer thread unless enough run; none when no thread can be started
  /// (Publish writes the files then).
  void AddWriter();
  /// Lets the writers finish the write each is on and waits for them; what they did not take
  /// stays unwritten.
  void StopWriters();
  /// Waits until the writers took every queued file and are done with it.
  void WaitForWriters();
  /// Has the writers bring every pending file that is not on disk there, side by side, and
  /// waits for them; with no writer, Publish does it in turn.
  void FlushOnWriters();
  void RunWriter();
  /// Queues `pending` (its path and content set) for the writers, replacing a pending write of
  /// its path.
  HRESULT Queue(std::shared_ptr<Pending> pending);

  std::vector<std::shared_ptr<Pending>> m_pending; ///< in the order written, one per target
  std::mutex m_lock;                               ///< guards what the writers share below
  std::condition_variable m_changed;
  std::deque<std::shared_ptr<Pending>> m_queue; ///< taken by no writer yet
  std::size_t m_busy = 0;                       ///< writes under way
  bool m_stopping = false;
  bool m_flushing = false; ///< the writers flush the files they take rather than write them
  std::vector<std::thread> m_writers;
};

} // namespace store
