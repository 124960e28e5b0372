/*
 * A failed creation leaves the pointer null, which skips both the begin and the end notification,
 * so the two stay paired.
 */
#include "content/pages/download/DownloadSession.h"

#include "platform/com/ComRuntime.h"

namespace pages {

DownloadSession::DownloadSession() {
  if (FAILED(com::CreateInstance(kCrateshelfClassId, m_library, CLSCTX_ALL))) m_library = nullptr;
  if (m_library) m_library->NotifyDownloadSessionBegin();
}

DownloadSession::~DownloadSession() {
  if (m_library) m_library->NotifyDownloadSessionEnd();
}

} // namespace pages
