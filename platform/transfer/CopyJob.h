#pragma once
// The COM faces of the service: a job object bound to one job id, the error of a job, the
// job enumerator and the manager.

#include "platform/com/ComPtr.h"
#include "platform/transfer/BackgroundCopy.h"

#include <memory>
#include <vector>

namespace transfer {

class TransferService;

/// A job object for `id` (one reference). Throws std::bad_alloc. [any thread]
com::ComPtr<IBackgroundCopyJob> MakeCopyJob(std::shared_ptr<TransferService> service,
                                            const GUID& id);

/// An error object (one reference). Throws std::bad_alloc. [any thread]
com::ComPtr<IBackgroundCopyError> MakeCopyError(HRESULT code, BG_ERROR_CONTEXT context);

/// An enumerator over `jobs` (one reference). Throws std::bad_alloc. [any thread]
com::ComPtr<IEnumBackgroundCopyJobs> MakeJobEnumerator(
    std::vector<com::ComPtr<IBackgroundCopyJob>> jobs);

/// A manager object over the running service (started when none runs); E_FAIL when the
/// service cannot start (no store folder). [any thread]
HRESULT CreateCopyManager(REFIID iid, void** object);

/// Registers the manager class (CLSID_BackgroundCopyManager) with the component runtime of
/// this process, so that CoCreateInstance finds it; returns the registration's cookie, or 0
/// when it failed. [any thread]
DWORD RegisterServiceClass();

} // namespace transfer
