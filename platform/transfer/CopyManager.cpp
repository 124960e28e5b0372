/*
 * Creates, finds and lists download jobs for COM clients and makes the manager class available to
 * the component runtime. The runtime's class factory calls CreateCopyManager, which ties a new
 * manager to the running service. The manager stores nothing itself: it adds or looks up records
 * in the service and wraps their ids in job objects.
 */
#include "platform/com/Border.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComObject.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/WideText.h"
#include "platform/transfer/CopyJob.h"
#include "platform/transfer/TransferService.h"

namespace transfer {
namespace {

constexpr std::size_t kMaxDisplayNameChars = 256;

class CopyManager final : public com::ComObject<IBackgroundCopyManager> {
 public:
  explicit CopyManager(std::shared_ptr<TransferService> service) : m_service(std::move(service)) {}

  HRESULT CreateJob(LPCOLESTR displayName, BG_JOB_TYPE type, GUID* jobId,
                    IBackgroundCopyJob** job) override {
    // Both outputs are cleared before the other checks, so a refused call leaves a null job and
    // GUID_NULL.
    if (jobId == nullptr || job == nullptr) return E_POINTER;
    *job = nullptr;
    *jobId = GUID_NULL;
    // The limit counts wide characters: 256 pass, 257 do not. An empty name is accepted.
    if (displayName == nullptr || std::wstring_view(displayName).size() > kMaxDisplayNameChars) {
      return E_INVALIDARG;
    }
    if (type != BG_JOB_TYPE_DOWNLOAD) return E_NOTIMPL;
    return com::CallAtBorder([&]() -> HRESULT {
      JobRecord record;
      CoCreateGuid(&record.id);
      record.displayName = com::ToUtf8(displayName);
      // The record goes into the store before a job object is made, because a job object finds its
      // data there by id.
      const HRESULT hr = m_service->Add(record);
      if (FAILED(hr)) return hr;
      *job = MakeCopyJob(m_service, record.id).Detach();
      *jobId = record.id;
      return S_OK;
    });
  }

  HRESULT GetJob(REFGUID jobId, IBackgroundCopyJob** job) override {
    if (job == nullptr) return E_POINTER;
    *job = nullptr;
    return com::CallAtBorder([&]() -> HRESULT {
      // Only the record's existence matters here; an ended job is still found while the service
      // keeps its record, although EnumJobs leaves it out.
      if (!m_service->Find(jobId)) return BG_E_NOT_FOUND;
      *job = MakeCopyJob(m_service, jobId).Detach();
      return S_OK;
    });
  }

  HRESULT EnumJobs(DWORD flags, IEnumBackgroundCopyJobs** jobs) override {
    if (jobs == nullptr) return E_POINTER;
    *jobs = nullptr;
    // Flags 0 and 1 pass and have the same effect; any other bit is refused.
    if ((flags & ~BG_JOB_ENUM_ALL_USERS) != 0) return E_INVALIDARG;
    return com::CallAtBorder([&] {
      std::vector<com::ComPtr<IBackgroundCopyJob>> listed;
      for (const JobRecord& record : m_service->Jobs()) {
        if (!IsEnded(record.state)) listed.push_back(MakeCopyJob(m_service, record.id));
      }
      *jobs = MakeJobEnumerator(std::move(listed)).Detach();
    });
  }

 private:
  std::shared_ptr<TransferService> m_service;
};

} // namespace

HRESULT CreateCopyManager(REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  return com::CallAtBorder([&]() -> HRESULT {
    std::shared_ptr<TransferService> service = TransferService::Get();
    // Without a service there is nothing for a manager to work on, so creation fails here rather
    // than in each later call.
    if (!service) return E_FAIL;
    com::ComPtr<CopyManager> manager = com::MakeObject<CopyManager>(std::move(service));
    // The query takes the caller's reference; the local one ends on return, so an unsupported
    // `iid` also destroys the new manager.
    return manager->QueryInterface(iid, object);
  });
}

// Registering does not start the service; that waits until a client asks the factory for a
// manager.
DWORD RegisterServiceClass() {
  DWORD cookie = 0;
  const HRESULT hr = com::CallAtBorder([&] {
    com::ComPtr<IClassFactory> factory(com::MakeObject<com::ClassFactory>(&CreateCopyManager).Get());
    // REGCLS_MULTIPLEUSE lets this one registration serve any number of activations.
    return CoRegisterClassObject(CLSID_BackgroundCopyManager, factory.Get(), CLSCTX_INPROC_SERVER,
                                 REGCLS_MULTIPLEUSE, &cookie);
  });
  return SUCCEEDED(hr) ? cookie : 0;
}

} // namespace transfer
