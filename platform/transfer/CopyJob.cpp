/*
 * Turns COM calls on a download job into reads and edits of its record in the transfer service. A
 * job object holds just the service and an id, so two objects for one id show the same job. Edits
 * test the job's state and change it inside one Change call; queries go through Read, which
 * fetches a copy of the record and answers from it. Failed jobs yield an immutable error object,
 * and lists are served from a fixed set of job objects. The factory functions at the end are the
 * way in for other code.
 */
#include "platform/transfer/CopyJob.h"

#include "platform/com/Border.h"
#include "platform/com/ComObject.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/WideText.h"
#include "platform/storage/core/DiskWrites.h"
#include "platform/transfer/HttpFetch.h"
#include "platform/transfer/TransferService.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace transfer {
namespace {

// Counted in wide characters before the conversion to UTF-8, so the stored text can take more
// bytes than this.
constexpr std::size_t kMaxDescriptionChars = 1024;

// Converts stored UTF-8 to a wide string in task memory, which the caller frees. The output is
// nulled before the conversion, so a failure leaves no stale pointer behind.
HRESULT CopyOut(const std::string& utf8, LPOLESTR* out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  *out = com::TaskMemString(com::FromUtf8(utf8));
  return *out ? S_OK : E_OUTOFMEMORY;
}

// Holds the code and context it was made with, so it keeps describing the same failure even after
// the job is resumed.
class CopyError final : public com::ComObject<IBackgroundCopyError> {
 public:
  CopyError(HRESULT code, BG_ERROR_CONTEXT context) : m_code(code), m_context(context) {}

  HRESULT GetError(BG_ERROR_CONTEXT* context, HRESULT* code) override {
    if (context == nullptr || code == nullptr) return E_POINTER;
    *context = m_context;
    *code = m_code;
    return S_OK;
  }

  // The language id is ignored: the text is English for every caller.
  HRESULT GetErrorDescription(DWORD, LPOLESTR* description) override {
    return CopyOut(Describe(), description);
  }

 private:
  std::string Describe() const {
    // HTTP failures carry the status in the low 16 bits, as BgHttpError builds them. For 404 the
    // code is 0x80190194: the high half matches 0x80190000 and the low half, 0x194, prints as 404.
    if ((static_cast<std::uint32_t>(m_code) & 0xFFFF0000u) == 0x80190000u) {
      return "The server answered with HTTP status " +
             std::to_string(static_cast<std::uint32_t>(m_code) & 0xFFFF) + ".";
    }
    switch (m_code) {
      case BG_E_INVALID_SERVER_RESPONSE: return "The server's answer does not fit the request.";
      case BG_E_REDIRECT_REFUSED: return "The server redirected the transfer to a refused address.";
      case BG_E_CERTIFICATE_REFUSED: return "The server's certificate could not be verified.";
      case BG_E_NETWORK_FAILURE: return "The connection to the server failed.";
      case BG_E_STALLED: return "The server sent nothing for too long.";
      case BG_E_PROTOCOL_NOT_AVAILABLE: return "Only http and https addresses can be transferred.";
      default: return "The transfer failed.";
    }
  }

  HRESULT m_code;
  BG_ERROR_CONTEXT m_context;
};

// Keeps no job state of its own, so nothing here goes stale when another object or process changes
// the job. The shared pointer keeps the service alive for as long as a client holds the job.
class CopyJob final : public com::ComObject<IBackgroundCopyJob> {
 public:
  CopyJob(std::shared_ptr<TransferService> service, const GUID& id)
      : m_service(std::move(service)), m_id(id) {}

  HRESULT AddFile(LPCOLESTR remoteUrl, LPCOLESTR localName) override {
    return com::CallAtBorder([&]() -> HRESULT {
      if (remoteUrl == nullptr || localName == nullptr) return E_INVALIDARG;
      FileRecord file;
      file.remoteUrl = com::ToUtf8(remoteUrl);
      file.localName = com::ToUtf8(localName);
      // The path must be absolute and name a file: "/data/a.bin" passes, while "a.bin" and
      // "/data/" are refused. An empty name fails the is_absolute test first, so back() is not
      // reached on an empty string.
      const std::filesystem::path local(file.localName);
      if (!local.is_absolute() || !local.has_filename() || file.localName.back() == '/' ||
          file.localName.find('\0') != std::string::npos) {
        return E_INVALIDARG;
      }
      if (!IsTransferUrl(file.remoteUrl)) {
        const auto colon = file.remoteUrl.find("://");
        return colon == std::string::npos ? E_INVALIDARG : BG_E_PROTOCOL_NOT_AVAILABLE;
      }
      return m_service->Change(m_id, [&](JobRecord& job) -> HRESULT {
        // A transferred job takes no more files, since its state promises that every file has
        // already arrived. Queued and running jobs still accept them.
        if (IsEnded(job.state) || job.state == BG_JOB_STATE_TRANSFERRED) return BG_E_INVALID_STATE;
        job.files.push_back(file);
        return S_OK;
      });
    });
  }

  HRESULT Resume() override {
    return com::CallAtBorder([&]() -> HRESULT {
      return m_service->Change(m_id, [](JobRecord& job) -> HRESULT {
        if (IsEnded(job.state)) return BG_E_INVALID_STATE;
        if (job.files.empty()) return BG_E_EMPTY;
        // Only stopped jobs go back to the queue. A job that is queued, running or already
        // transferred is left as it is, and the call still answers S_OK.
        if (job.state == BG_JOB_STATE_SUSPENDED || job.state == BG_JOB_STATE_ERROR ||
            job.state == BG_JOB_STATE_TRANSIENT_ERROR) {
          job.state = BG_JOB_STATE_QUEUED;
          // Drops the wait left by a transient error, so the retry delay no longer holds the job
          // back.
          job.retryAtMs = 0;
        }
        return S_OK;
      });
    });
  }

  HRESULT Cancel() override {
    return com::CallAtBorder([&]() -> HRESULT {
      // The file list is copied out during the change, so the partial files are deleted only after
      // the cancelled state has been accepted.
      std::vector<FileRecord> files;
      const HRESULT hr = m_service->Change(m_id, [&](JobRecord& job) -> HRESULT {
        if (IsEnded(job.state)) return BG_E_INVALID_STATE;
        job.state = BG_JOB_STATE_CANCELLED;
        job.endedAtMs = NowMs();
        files = job.files;
        return S_OK;
      });
      if (hr == S_OK) {
        // The result of unlink is ignored because a file whose transfer never began may have no
        // partial file.
        for (const FileRecord& file : files) unlink(PartialPathOf(file.localName).c_str());
        m_service->SetCallback(m_id, nullptr);
      }
      return hr;
    });
  }

  HRESULT Complete() override {
    return com::CallAtBorder([&]() -> HRESULT {
      // The files move under the store lock, so that no other process completes or cancels
      // the job half-way.
      return m_service->Change(m_id, [](JobRecord& job) -> HRESULT {
        if (job.state != BG_JOB_STATE_TRANSFERRED) return BG_E_INVALID_STATE;
        // Every file's bytes reach the disk before any file takes its name, so that a crash
        // just after cannot leave a short file under the final name; a flush that fails keeps
        // the partial files and the job, for another Complete.
        for (const FileRecord& file : job.files) {
          // A missing partial file is told apart from a failed flush: ENOENT gives
          // BG_E_FILE_NOT_AVAILABLE, any other error STG_E_WRITEFAULT.
          const int error = storage::core::SyncFileAt(PartialPathOf(file.localName));
          if (error == ENOENT) return BG_E_FILE_NOT_AVAILABLE;
          if (error != 0) return STG_E_WRITEFAULT;
        }
        for (const FileRecord& file : job.files) {
          // The partial file lies beside its target, so this is a rename within one folder. It
          // replaces a file that already has the local name.
          if (std::rename(PartialPathOf(file.localName).c_str(), file.localName.c_str()) != 0) {
            return BG_E_FILE_NOT_AVAILABLE;
          }
          storage::core::SyncFolderOf(file.localName);
        }
        // Set last, so the job counts as completed only once every file has its final name.
        job.state = BG_JOB_STATE_ACKNOWLEDGED;
        job.endedAtMs = NowMs();
        return S_OK;
      });
    });
  }

  HRESULT GetId(GUID* id) override {
    if (id == nullptr) return E_POINTER;
    *id = m_id;
    return S_OK;
  }

  HRESULT GetProgress(BG_JOB_PROGRESS* progress) override {
    if (progress == nullptr) return E_POINTER;
    return Read([&](const JobRecord& job) {
      *progress = BG_JOB_PROGRESS{0, 0, static_cast<ULONG>(job.files.size()), 0};
      for (const FileRecord& file : job.files) {
        // One unknown size makes the whole total unknown, and later files cannot undo that. Sizes
        // 100, unknown, 50 give BG_SIZE_UNKNOWN, not 150; without the second test the 50 would be
        // added to the marker and wrap round. The transferred bytes are summed in either case.
        if (file.bytesTotal == BG_SIZE_UNKNOWN || progress->BytesTotal == BG_SIZE_UNKNOWN) {
          progress->BytesTotal = BG_SIZE_UNKNOWN;
        } else {
          progress->BytesTotal += file.bytesTotal;
        }
        progress->BytesTransferred += file.bytesTransferred;
        if (file.done) ++progress->FilesTransferred;
      }
      return S_OK;
    });
  }

  HRESULT GetState(BG_JOB_STATE* state) override {
    if (state == nullptr) return E_POINTER;
    return Read([&](const JobRecord& job) {
      *state = job.state;
      return S_OK;
    });
  }

  HRESULT GetError(IBackgroundCopyError** error) override {
    if (error == nullptr) return E_POINTER;
    *error = nullptr;
    return Read([&](const JobRecord& job) -> HRESULT {
      // Error details are given only while the job is in one of the two error states; a resumed
      // job has none to report.
      if (job.state != BG_JOB_STATE_ERROR && job.state != BG_JOB_STATE_TRANSIENT_ERROR) {
        return BG_E_ERROR_INFORMATION_UNAVAILABLE;
      }
      return com::CallAtBorder([&] {
        *error = MakeCopyError(job.errorCode, job.errorContext).Detach();
      });
    });
  }

  HRESULT GetDisplayName(LPOLESTR* name) override {
    // Nulled before Read, because Read returns without running the body when the job's record is
    // gone.
    if (name == nullptr) return E_POINTER;
    *name = nullptr;
    return Read([&](const JobRecord& job) { return CopyOut(job.displayName, name); });
  }

  HRESULT SetDescription(LPCOLESTR description) override {
    if (description == nullptr) return E_INVALIDARG;
    return com::CallAtBorder([&]() -> HRESULT {
      const std::wstring_view text(description);
      // Exactly 1024 characters are accepted and 1025 refused. An empty text is valid and clears
      // the description.
      if (text.size() > kMaxDescriptionChars) return E_INVALIDARG;
      const std::string utf8 = com::ToUtf8(text);
      return m_service->Change(m_id, [&](JobRecord& job) -> HRESULT {
        if (IsEnded(job.state)) return BG_E_INVALID_STATE;
        job.description = utf8;
        return S_OK;
      });
    });
  }

  HRESULT GetDescription(LPOLESTR* description) override {
    if (description == nullptr) return E_POINTER;
    *description = nullptr;
    return Read([&](const JobRecord& job) { return CopyOut(job.description, description); });
  }

  HRESULT SetNotifyFlags(ULONG flags) override {
    // 0xF covers the four BG_NOTIFY flags (1, 2, 4 and 8); a value such as 0x10 is refused.
    if ((flags & ~0xFu) != 0) return E_INVALIDARG;
    return com::CallAtBorder([&]() -> HRESULT {
      return m_service->Change(m_id, [&](JobRecord& job) -> HRESULT {
        if (IsEnded(job.state)) return BG_E_INVALID_STATE;
        job.notifyFlags = flags;
        return S_OK;
      });
    });
  }

  HRESULT GetNotifyFlags(ULONG* flags) override {
    if (flags == nullptr) return E_POINTER;
    return Read([&](const JobRecord& job) {
      *flags = job.notifyFlags;
      return S_OK;
    });
  }

  HRESULT SetNotifyInterface(IUnknown* callback) override {
    return com::CallAtBorder([&]() -> HRESULT {
      // Stays null when the caller passes null, and handing that null to SetCallback below removes
      // the job's callback.
      com::ComPtr<IBackgroundCopyCallback> typed;
      if (callback != nullptr) {
        // Whatever failure the query reports, the caller sees E_NOINTERFACE.
        const HRESULT hr = callback->QueryInterface(IBackgroundCopyCallback::kIid, typed.PutVoid());
        if (FAILED(hr)) return E_NOINTERFACE;
      }
      const std::optional<JobRecord> job = m_service->Find(m_id);
      if (!job) return BG_E_NOT_FOUND;
      if (IsEnded(job->state)) return BG_E_INVALID_STATE;
      // The callback is kept by the service under the job's id, not in this object, so it outlives
      // the job object it was set through.
      m_service->SetCallback(m_id, std::move(typed));
      return S_OK;
    });
  }

 private:
  // Runs `body` on a private copy of the record, or answers BG_E_NOT_FOUND without running it, in
  // which case outputs keep what the caller method put there. The job may have moved on by the
  // time the caller looks at the result.
  template <class Body>
  HRESULT Read(const Body& body) {
    return com::CallAtBorder([&]() -> HRESULT {
      const std::optional<JobRecord> job = m_service->Find(m_id);
      if (!job) return BG_E_NOT_FOUND;
      return body(*job);
    });
  }

  std::shared_ptr<TransferService> m_service;
  GUID m_id;
};

// The set of jobs is fixed at creation, but each entry is a live job object: a job that ends later
// is still listed and reports its current state.
class JobEnumerator final : public com::ComObject<IEnumBackgroundCopyJobs> {
 public:
  explicit JobEnumerator(std::vector<com::ComPtr<IBackgroundCopyJob>> jobs, std::size_t at = 0)
      : m_jobs(std::move(jobs)), m_at(at) {}

  HRESULT Next(ULONG count, IBackgroundCopyJob** jobs, ULONG* fetched) override {
    // With `count` of 1 the return code alone tells whether a job was copied, so `fetched` may be
    // null.
    if (jobs == nullptr || (count > 1 && fetched == nullptr)) return E_POINTER;
    ULONG copied = 0;
    while (copied < count && m_at < m_jobs.size()) {
      jobs[copied] = m_jobs[m_at].Get();
      // Each job handed out carries its own reference, which the caller releases; the enumerator
      // keeps its own for Reset and Clone.
      jobs[copied]->AddRef();
      ++copied;
      ++m_at;
    }
    if (fetched != nullptr) *fetched = copied;
    return copied == count ? S_OK : S_FALSE;
  }

  HRESULT Skip(ULONG count) override {
    // m_at never exceeds the size, so this unsigned subtraction cannot wrap. With 5 jobs at
    // position 3, Skip(2) reaches the end with S_OK, while Skip(4) also stops at 5 but answers
    // S_FALSE.
    const std::size_t left = m_jobs.size() - m_at;
    m_at += std::min<std::size_t>(count, left);
    return count <= left ? S_OK : S_FALSE;
  }

  HRESULT Reset() override {
    m_at = 0;
    return S_OK;
  }

  HRESULT Clone(IEnumBackgroundCopyJobs** copy) override {
    if (copy == nullptr) return E_POINTER;
    *copy = nullptr;
    // The copy shares the job objects but has its own position, so moving one enumerator leaves
    // the other where it was.
    return com::CallAtBorder([&] { *copy = com::MakeObject<JobEnumerator>(m_jobs, m_at).Detach(); });
  }

  HRESULT GetCount(ULONG* count) override {
    if (count == nullptr) return E_POINTER;
    *count = static_cast<ULONG>(m_jobs.size());
    return S_OK;
  }

 private:
  std::vector<com::ComPtr<IBackgroundCopyJob>> m_jobs;
  // Index of the next job to hand out, from 0 to the size of m_jobs; equal to the size at the end.
  std::size_t m_at;
};

} // namespace

com::ComPtr<IBackgroundCopyJob> MakeCopyJob(std::shared_ptr<TransferService> service,
                                            const GUID& id) {
  return com::ComPtr<IBackgroundCopyJob>(com::MakeObject<CopyJob>(std::move(service), id).Get());
}

com::ComPtr<IBackgroundCopyError> MakeCopyError(HRESULT code, BG_ERROR_CONTEXT context) {
  return com::ComPtr<IBackgroundCopyError>(com::MakeObject<CopyError>(code, context).Get());
}

com::ComPtr<IEnumBackgroundCopyJobs> MakeJobEnumerator(
    std::vector<com::ComPtr<IBackgroundCopyJob>> jobs) {
  return com::ComPtr<IEnumBackgroundCopyJobs>(com::MakeObject<JobEnumerator>(std::move(jobs)).Get());
}

} // namespace transfer
