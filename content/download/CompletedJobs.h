#pragma once
// Hands one transferred background job to the data sink: the record is read and removed, the
// job completed in the service (its files appear under their names), the files given to the
// sink call of the job's type and deleted afterwards. Failures (the sink's among them) are
// raised as DownloadError.

#include "content/download/CAsyncJobList.h"
#include "content/download/CBitsJobManager.h"
#include "content/download/NerbDownload.h"

namespace download {

/// Processes the transferred job `jobId` with the loaded `list`. A job without a record is
/// cancelled and nothing is handed on; a record of a type without a hand-over stays.
void ProcessTransferredJob(CAsyncJobList& list, CBitsJobManager& manager, const GUID& jobId,
                           INerbDownloadData* sink);

} // namespace download
