#pragma once
// The background transfer service's component interfaces: a manager that creates and finds
// download jobs, the jobs themselves, an enumerator of jobs, the error of a failed job and the
// callback that a client hands a job to hear of its end. Strings are wide (OLECHAR); strings
// handed out are task memory (CoTaskMemAlloc) that the caller frees.

#include "platform/com/Unknown.h"

/// The class of the service's manager object.
inline constexpr CLSID CLSID_BackgroundCopyManager =
    com::GuidLiteral("{4991D34B-80A1-4291-83B6-3328366B9097}");

/// Where a job is in its life.
enum BG_JOB_STATE : std::uint32_t {
  BG_JOB_STATE_QUEUED = 0,          ///< waiting for a worker
  BG_JOB_STATE_CONNECTING = 1,      ///< a worker is connecting to the server
  BG_JOB_STATE_TRANSFERRING = 2,    ///< data is arriving
  BG_JOB_STATE_SUSPENDED = 3,       ///< new, or suspended; Resume queues it
  BG_JOB_STATE_ERROR = 4,           ///< failed for good until Resume; GetError says why
  BG_JOB_STATE_TRANSIENT_ERROR = 5, ///< failed for now; retried after the retry delay
  BG_JOB_STATE_TRANSFERRED = 6,     ///< every file is here; Complete makes them appear
  BG_JOB_STATE_ACKNOWLEDGED = 7,    ///< completed: the files are under their local names
  BG_JOB_STATE_CANCELLED = 8,       ///< cancelled: its partial files are gone
};

/// Kinds of job; only downloads exist here.
enum BG_JOB_TYPE : std::uint32_t {
  BG_JOB_TYPE_DOWNLOAD = 0,
  BG_JOB_TYPE_UPLOAD = 1,
  BG_JOB_TYPE_UPLOAD_REPLY = 2,
};

/// What part of a transfer failed.
enum BG_ERROR_CONTEXT : std::uint32_t {
  BG_ERROR_CONTEXT_NONE = 0,
  BG_ERROR_CONTEXT_UNKNOWN = 1,
  BG_ERROR_CONTEXT_GENERAL_QUEUE_MANAGER = 2,
  BG_ERROR_CONTEXT_QUEUE_MANAGER_NOTIFICATION = 3,
  BG_ERROR_CONTEXT_LOCAL_FILE = 4,
  BG_ERROR_CONTEXT_REMOTE_FILE = 5,
  BG_ERROR_CONTEXT_GENERAL_TRANSPORT = 6,
  BG_ERROR_CONTEXT_REMOTE_APPLICATION = 7,
};

/// Notification flags of a job (SetNotifyFlags).
inline constexpr ULONG BG_NOTIFY_JOB_TRANSFERRED = 0x1;
inline constexpr ULONG BG_NOTIFY_JOB_ERROR = 0x2;
inline constexpr ULONG BG_NOTIFY_DISABLE = 0x4;
inline constexpr ULONG BG_NOTIFY_JOB_MODIFICATION = 0x8;

/// EnumJobs flag: the jobs of every user (here always the current user's, whose store this is).
inline constexpr DWORD BG_JOB_ENUM_ALL_USERS = 0x1;

/// A size the service does not know yet.
inline constexpr std::uint64_t BG_SIZE_UNKNOWN = ~std::uint64_t{0};

inline constexpr HRESULT BG_E_NOT_FOUND = MakeHResult(0x80200001);
inline constexpr HRESULT BG_E_INVALID_STATE = MakeHResult(0x80200002);
inline constexpr HRESULT BG_E_EMPTY = MakeHResult(0x80200003);
inline constexpr HRESULT BG_E_FILE_NOT_AVAILABLE = MakeHResult(0x80200004);
inline constexpr HRESULT BG_E_PROTOCOL_NOT_AVAILABLE = MakeHResult(0x80200005);
inline constexpr HRESULT BG_E_ERROR_INFORMATION_UNAVAILABLE = MakeHResult(0x8020000F);
/// The server's answer does not fit the request (a range that was not asked for).
inline constexpr HRESULT BG_E_INVALID_SERVER_RESPONSE = MakeHResult(0x8020000E);
/// A redirect that goes from https to http, or too many redirects.
inline constexpr HRESULT BG_E_REDIRECT_REFUSED = MakeHResult(0x80200030);
/// The server's certificate could not be verified.
inline constexpr HRESULT BG_E_CERTIFICATE_REFUSED = MakeHResult(0x80200031);
/// The connection failed, timed out, stalled or ended before the body did.
inline constexpr HRESULT BG_E_NETWORK_FAILURE = MakeHResult(0x80200032);
/// The server made no progress for the stall time.
inline constexpr HRESULT BG_E_STALLED = MakeHResult(0x80200033);

/// The code of an HTTP status that ended a transfer: 0x80190000 + status.
constexpr HRESULT BgHttpError(long status) {
  return MakeHResult(0x80190000u + static_cast<std::uint32_t>(status & 0xFFFF));
}

/// Bytes and files of a job.
struct BG_JOB_PROGRESS {
  std::uint64_t BytesTotal;       ///< BG_SIZE_UNKNOWN until every file's size is known
  std::uint64_t BytesTransferred;
  ULONG FilesTotal;
  ULONG FilesTransferred;
};

/// Why a job stopped.
struct IBackgroundCopyError : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{19C613A0-FCB8-4F28-81AE-897C3D078F81}");

  /// The failing part and its code. E_POINTER for a null argument.
  virtual HRESULT GetError(BG_ERROR_CONTEXT* context, HRESULT* code) = 0;
  /// A text for the user saying what failed (task memory). E_POINTER for a null argument.
  virtual HRESULT GetErrorDescription(DWORD languageId, LPOLESTR* description) = 0;

 protected:
  ~IBackgroundCopyError() = default;
};

struct IBackgroundCopyCallback;

/// One download job of the service. Its methods read and change the shared job store, so any
/// process of the user sees the change. A job whose record is gone answers BG_E_NOT_FOUND.
/// [any thread]
struct IBackgroundCopyJob : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{37668D37-507E-4160-9316-26306D150B12}");

  /// Adds a file: `remoteUrl` (http or https) to `localName` (an absolute path). The file
  /// arrives as a hidden partial file beside `localName` and appears under that name at
  /// Complete. E_INVALIDARG for a bad name, BG_E_PROTOCOL_NOT_AVAILABLE for another scheme,
  /// BG_E_INVALID_STATE once the job is transferred, completed or cancelled.
  virtual HRESULT AddFile(LPCOLESTR remoteUrl, LPCOLESTR localName) = 0;
  /// Queues a suspended or failed job for the workers. BG_E_EMPTY without files,
  /// BG_E_INVALID_STATE when completed or cancelled.
  virtual HRESULT Resume() = 0;
  /// Ends the job and deletes its partial files. BG_E_INVALID_STATE when already completed
  /// or cancelled.
  virtual HRESULT Cancel() = 0;
  /// Moves the transferred files to their local names and ends the job. BG_E_INVALID_STATE
  /// unless the job is transferred; BG_E_FILE_NOT_AVAILABLE when a file cannot be moved (the
  /// job stays transferred).
  virtual HRESULT Complete() = 0;
  virtual HRESULT GetId(GUID* id) = 0;
  virtual HRESULT GetProgress(BG_JOB_PROGRESS* progress) = 0;
  virtual HRESULT GetState(BG_JOB_STATE* state) = 0;
  /// The error of a job in error or transient error; BG_E_ERROR_INFORMATION_UNAVAILABLE else.
  virtual HRESULT GetError(IBackgroundCopyError** error) = 0;
  /// The display name (task memory).
  virtual HRESULT GetDisplayName(LPOLESTR* name) = 0;
  /// Sets the description (up to 1024 characters, else E_INVALIDARG).
  virtual HRESULT SetDescription(LPCOLESTR description) = 0;
  /// The description (task memory).
  virtual HRESULT GetDescription(LPOLESTR* description) = 0;
  /// Which events reach the notify interface (BG_NOTIFY_*); E_INVALIDARG for unknown bits.
  virtual HRESULT SetNotifyFlags(ULONG flags) = 0;
  virtual HRESULT GetNotifyFlags(ULONG* flags) = 0;
  /// The callback of this process for the job (null: none). It is called on the service's
  /// threads of this process, never stored on disk. E_NOINTERFACE when `callback` is not an
  /// IBackgroundCopyCallback.
  virtual HRESULT SetNotifyInterface(IUnknown* callback) = 0;

 protected:
  ~IBackgroundCopyJob() = default;
};

/// A snapshot of jobs, in the order they were created.
struct IEnumBackgroundCopyJobs : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{1AF4F612-3B71-466F-8F58-7B6F73AC57AD}");

  /// Copies up to `count` jobs (each with a reference); S_FALSE when fewer were left.
  /// E_POINTER for a null `jobs`, or for `count` > 1 without `fetched`.
  virtual HRESULT Next(ULONG count, IBackgroundCopyJob** jobs, ULONG* fetched) = 0;
  /// Skips `count` jobs; S_FALSE when it passed the end.
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  /// An enumerator over the same snapshot at the same position.
  virtual HRESULT Clone(IEnumBackgroundCopyJobs** copy) = 0;
  virtual HRESULT GetCount(ULONG* count) = 0;

 protected:
  ~IEnumBackgroundCopyJobs() = default;
};

/// Implemented by a client: hears that a job was transferred or failed, or changed.
/// Called on a thread of the service, never while the service holds a lock.
struct IBackgroundCopyCallback : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{97EA99C7-0186-4AD4-8DF9-C5B4E0ED6B22}");

  virtual HRESULT JobTransferred(IBackgroundCopyJob* job) = 0;
  virtual HRESULT JobError(IBackgroundCopyJob* job, IBackgroundCopyError* error) = 0;
  virtual HRESULT JobModification(IBackgroundCopyJob* job, DWORD reserved) = 0;

 protected:
  ~IBackgroundCopyCallback() = default;
};

/// The service: creates, finds and lists the user's jobs. [any thread]
struct IBackgroundCopyManager : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{5CE34C0D-0DC9-4C1F-897C-DAA1B78CEE7C}");

  /// A new suspended download job named `displayName` (up to 256 characters). E_NOTIMPL for
  /// another type, E_INVALIDARG for a null or long name, E_POINTER for null outputs.
  virtual HRESULT CreateJob(LPCOLESTR displayName, BG_JOB_TYPE type, GUID* jobId,
                            IBackgroundCopyJob** job) = 0;
  /// The job `jobId`, also one completed or cancelled a short while ago; BG_E_NOT_FOUND.
  virtual HRESULT GetJob(REFGUID jobId, IBackgroundCopyJob** job) = 0;
  /// The user's jobs that are not completed or cancelled. With or without
  /// BG_JOB_ENUM_ALL_USERS the same list: the store holds only this user's jobs, so the call
  /// never answers E_ACCESSDENIED. E_INVALIDARG for other flags.
  virtual HRESULT EnumJobs(DWORD flags, IEnumBackgroundCopyJobs** jobs) = 0;

 protected:
  ~IBackgroundCopyManager() = default;
};
