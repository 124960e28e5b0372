#include "content/pathwardenview/NerbSchemeHandler.h"

#include "content/pathwardenview/ContentJob.h"

namespace navigation {

void NerbSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) { ContentJob::Serve(job); }

} // namespace navigation
