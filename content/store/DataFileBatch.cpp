#include "content/store/DataFileBatch.h"

#include "content/store/DataFiles.h"
#include "platform/storage/MemoryStream.h"
#include "platform/storage/core/DiskWrites.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <iterator>
#include <new>
#include <sys/stat.h>
#include <system_error>

namespace store {

namespace {

/// Writers at most, one more for each file written until there are as many: the creations of
/// files in one folder take turns in the file system, but a writer makes the next file's
/// content while another creates and writes one; at the publication they flush the files side
/// by side, so that their waits for the disk overlap.
constexpr std::size_t kWriters = 4;

/// Whether the folder `path` would be created in is missing, told before the write is handed
/// to a writer so that the caller learns it at once.
bool FolderIsMissing(const std::string& path) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  struct stat info {};
  return ::stat(folder.empty() ? "." : folder.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

} // namespace

/// One file of the batch: its content, kept until it is in place, and its temporary file.
struct DataFileBatch::Pending {
  std::string path;
  std::vector<std::uint8_t> bytes;
  /// What makes `bytes`, until it made them.
  DataFileMaker make;
  storage::PendingFile file;
  /// S_OK once the temporary file holds `bytes` (its write-back started); E_UNEXPECTED before
  /// the write. Set, as `flushed` is, by the one thread that holds the file at a time: a
  /// writer, or the batch while no writer runs.
  HRESULT written = E_UNEXPECTED;
  /// S_OK once the temporary file is on disk too; E_UNEXPECTED before its flush.
  HRESULT flushed = E_UNEXPECTED;

  /// Makes the content when it is still to be made, then writes the temporary file and starts
  /// its write-back. What the maker held goes here, on the thread that made the content.
  HRESULT Write() {
    if (make) {
      HRESULT made = E_FAIL;
      try {
        made = make(bytes);
      } catch (const std::bad_alloc&) {
        made = E_OUTOFMEMORY;
      }
      if (SUCCEEDED(made) && bytes.empty()) made = E_UNEXPECTED;
      if (FAILED(made)) {
        bytes.clear();
        return made;
      }
      make = nullptr;
    }
    const HRESULT hr = WriteBytesToPendingFile(path, bytes, file);
    if (SUCCEEDED(hr)) file.StartWriteBack();
    return hr;
  }

  /// Brings the temporary file to disk: written first when it is not (or its write failed),
  /// written again when its flush failed, since the pages a failed flush lost are not flushed
  /// by a second one; then flushed. S_OK, or the failure of the write or the flush.
  HRESULT MakeDurable() {
    if (flushed == S_OK) return S_OK;
    if (written != S_OK || flushed != E_UNEXPECTED) {
      flushed = E_UNEXPECTED;
      written = Write();
      if (written != S_OK) return written;
    }
    flushed = file.Flush();
    return flushed;
  }
};

DataFileBatch::~DataFileBatch() { StopWriters(); }

HRESULT DataFileBatch::Write(const std::string& path, IStream* stream) {
  if (path.empty()) return STG_E_INVALIDNAME;
  if (!stream) return STG_E_INVALIDPOINTER;
  std::vector<std::uint8_t> bytes;
  if (FAILED(storage::ReadWholeStream(stream, bytes))) return E_UNEXPECTED;
  return Write(path, std::move(bytes));
}

HRESULT DataFileBatch::Write(const std::string& path, std::vector<std::uint8_t> bytes) {
  if (path.empty()) return STG_E_INVALIDNAME;
  if (bytes.empty()) return E_UNEXPECTED;
  auto pending = std::make_shared<Pending>();
  pending->path = path;
  pending->bytes = std::move(bytes);
  return Queue(std::move(pending));
}

HRESULT DataFileBatch::Write(const std::string& path, DataFileMaker make) {
  if (path.empty()) return STG_E_INVALIDNAME;
  if (!make) return E_INVALIDARG;
  auto pending = std::make_shared<Pending>();
  pending->path = path;
  pending->make = std::move(make);
  return Queue(std::move(pending));
}

HRESULT DataFileBatch::Queue(std::shared_ptr<Pending> pending) {
  const std::string path = pending->path;
  if (FolderIsMissing(path)) return STG_E_FILENOTFOUND;
  AddWriter();
  const std::lock_guard<std::mutex> hold(m_lock);
  const auto samePath = [&](const std::shared_ptr<Pending>& file) { return file->path == path; };
  std::erase_if(m_queue, samePath);
  std::erase_if(m_pending, samePath);
  m_pending.push_back(pending);
  if (!m_writers.empty()) {
    m_queue.push_back(std::move(pending));
    m_changed.notify_one();
  }
  return S_OK;
}

HRESULT DataFileBatch::Publish() {
  WaitForWriters();
  FlushOnWriters();
  StopWriters();
  std::vector<std::filesystem::path> oneTargetPerFolder;
  HRESULT result = S_OK;
  std::size_t published = 0;
  for (; published < m_pending.size(); ++published) {
    Pending& file = *m_pending[published];
    // Not on disk yet (no writer took it, or its write or flush failed there): here, in turn.
    result = file.MakeDurable();
    if (SUCCEEDED(result)) result = file.file.Publish(storage::core::FolderSync::kByCaller);
    if (FAILED(result)) break;
    const auto inFolder = [&](const std::filesystem::path& target) {
      return target.parent_path() == file.file.Target().parent_path();
    };
    if (std::none_of(oneTargetPerFolder.begin(), oneTargetPerFolder.end(), inFolder)) {
      oneTargetPerFolder.push_back(file.file.Target());
    }
  }
  // The renames made become durable together, also when a later file failed.
  for (const std::filesystem::path& target : oneTargetPerFolder) storage::core::SyncFolderOf(target);
  m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(published));
  return result;
}

void DataFileBatch::WaitForWriters() {
  std::unique_lock<std::mutex> hold(m_lock);
  if (!m_writers.empty()) m_changed.wait(hold, [&] { return m_queue.empty() && m_busy == 0; });
}

void DataFileBatch::FlushOnWriters() {
  const auto notOnDisk = [](const std::shared_ptr<Pending>& file) { return file->flushed != S_OK; };
  const auto count = static_cast<std::size_t>(std::count_if(m_pending.begin(), m_pending.end(), notOnDisk));
  for (std::size_t n = 0; n < std::min(count, kWriters); ++n) AddWriter();
  {
    const std::lock_guard<std::mutex> hold(m_lock);
    if (m_writers.empty()) return;
    m_flushing = true;
    std::copy_if(m_pending.begin(), m_pending.end(), std::back_inserter(m_queue), notOnDisk);
  }
  m_changed.notify_all();
  WaitForWriters();
  const std::lock_guard<std::mutex> hold(m_lock);
  m_flushing = false;
}

void DataFileBatch::AddWriter() {
  const std::lock_guard<std::mutex> hold(m_lock);
  if (m_writers.size() >= kWriters) return;
  m_stopping = false;
  try {
    m_writers.emplace_back([this] { RunWriter(); });
  } catch (const std::system_error&) {
    // Fewer writers, or none: Publish writes what none took.
  }
}

void DataFileBatch::StopWriters() {
  std::vector<std::thread> writers;
  {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_stopping = true;
    m_queue.clear();
    writers.swap(m_writers);
  }
  m_changed.notify_all();
  for (std::thread& writer : writers) writer.join();
}

void DataFileBatch::RunWriter() {
  std::unique_lock<std::mutex> hold(m_lock);
  while (true) {
    m_changed.wait(hold, [&] { return m_stopping || !m_queue.empty(); });
    if (m_stopping) return;
    std::shared_ptr<Pending> file = std::move(m_queue.front());
    m_queue.pop_front();
    const bool flush = m_flushing;
    ++m_busy;
    hold.unlock();
    // No other thread reaches the file until this writer is done with it: the batch waits for
    // the writers before it looks at a file again.
    if (flush) {
      file->MakeDurable();
    } else {
      file->written = file->Write();
    }
    hold.lock();
    --m_busy;
    // The last reference of a file that a later write of its path replaced meanwhile goes
    // here, and its temporary file with it.
    file.reset();
    m_changed.notify_all();
  }
}

} // namespace store
